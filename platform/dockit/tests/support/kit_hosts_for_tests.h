// Hosts, streams and surfaces that the kit tests hand to the document kit.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dockit/embed/embed.h"

namespace dockit_test {

// The folder of the document fixtures.
std::string FixturePath(const std::string& name);

// Serves a file from memory in answers of at most 4096 bytes, recording every requestBytes.
class MemoryStream : public embed::Stream {
 public:
  MemoryStream(std::vector<unsigned char> data,
               std::vector<std::pair<unsigned, unsigned>>* requests)
      : data_(std::move(data)), requests_(requests) {}

  void release() override { delete this; }
  unsigned getCapabilities() override { return 3; }
  void setStreamReceiver(embed::StreamReceiver* receiver) override { receiver_ = receiver; }
  void requestInfo() override;
  void requestBytes(unsigned offset, unsigned length) override;

 private:
  std::vector<unsigned char> data_;
  std::vector<std::pair<unsigned, unsigned>>* requests_;
  embed::StreamReceiver* receiver_ = nullptr;
};

// Serves one file for every URL and records what the kit reports.
class RecordingDocumentHost : public embed::DocumentHost {
 public:
  explicit RecordingDocumentHost(std::string path) : path_(std::move(path)) {}

  int getInterfaceVersion() override { return 1; }
  void* getOptionalInterface(const char*) override { return nullptr; }
  void requestProcessing(int) override {}
  bool canContinueProcessing(int) override { return true; }
  embed::Stream* getResourceStream(const char* url, unsigned flags) override;
  embed::Stream* getExternalResourceStream(const char*, unsigned) override { return nullptr; }
  void reportLoadingState(int state) override { states.push_back(state); }
  void reportDocumentError(const char* text) override { errors.emplace_back(text); }
  void reportErrorListChange() override { ++list_changes; }

  std::vector<int> states;
  std::vector<std::string> errors;
  int list_changes = 0;
  std::vector<std::pair<unsigned, unsigned>> requests;  // offset, length of every requestBytes
  unsigned file_size = 0;

 private:
  std::string path_;
};

class NullRendererHost : public embed::RendererHost {
 public:
  int getInterfaceVersion() override { return 1; }
  void* getOptionalInterface(const char*) override { return nullptr; }
  double getUnitsPerInch() override { return 72.0; }
  void requestRepaint(int, int, int, int) override {}
  void navigateToURL(const char*, const char*) override {}
  void reportMouseLocationInfo(const embed::MouseLocationInfo*) override {}
  void reportInternalNavigation() override {}
  void reportDocumentSizeChange() override {}
  void reportHighlightChange(int) override {}
  void reportRendererError(const char* text) override { errors.emplace_back(text); }
  void finishedPlaying() override {}

  std::vector<std::string> errors;
};

// A grey surface whose rows may be longer than its width, filled with `fill`.
class GreySurface : public embed::Surface {
 public:
  GreySurface(int width, int height, int stride, unsigned char fill)
      : width_(width), height_(height), stride_(stride),
        pixels_(static_cast<size_t>(stride) * height, fill) {}

  int getSurfaceKind() override { return 0; }
  const char* getPixelFormat() override { return "L"; }
  unsigned char* checkOut(int x, int y, int width, int height, unsigned* stride) override;
  void checkIn(unsigned char*) override { ++check_ins; }

  unsigned char at(int x, int y) const { return pixels_[static_cast<size_t>(y) * stride_ + x]; }
  // Pixels darker than mid-grey, inside the width.
  int DarkPixels() const;
  int width() const { return width_; }
  int height() const { return height_; }

  std::vector<int> last_check_out;  // x, y, width, height
  int check_ins = 0;

 private:
  int width_, height_, stride_;
  std::vector<unsigned char> pixels_;
};

// One document opened through the kit, with its hosts and renderer; released in order.
struct OpenedDocument {
  OpenedDocument(const std::string& fixture, const char* mime_type);
  ~OpenedDocument();

  RecordingDocumentHost host;
  NullRendererHost renderer_host;
  embed::Document* document = nullptr;
  embed::Renderer* renderer = nullptr;
};

// Points a renderer at `page` with the identity environment and the navigation scale `scale`.
void ShowPage(OpenedDocument& opened, int page, double scale);

}  // namespace dockit_test
