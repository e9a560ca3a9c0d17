// The objects through which the document kit calls back into the library: the document host
// (streams, loading state, document errors) and the renderer host (resolution, renderer errors).
// The open document owns both and keeps them alive as long as the kit objects that use them.
#pragma once

#include "platform/dockit/embed/hosts.h"

class MyDocumentHost : public embed::DocumentHost {
 public:
  MyDocumentHost() = default;
  ~MyDocumentHost() override = default;

  int getInterfaceVersion() override;
  void* getOptionalInterface(const char* name) override;
  void requestProcessing(int delay) override;
  bool canContinueProcessing(int kind) override;
  // A local stream for "file://" and "res://" URLs (null when the file cannot be opened), null for
  // any other URL.
  embed::Stream* getResourceStream(const char* url, unsigned flags) override;
  embed::Stream* getExternalResourceStream(const char* url, unsigned flags) override;
  void reportLoadingState(int state) override;
  void reportDocumentError(const char* text) override;
  void reportErrorListChange() override;

  bool isLoaded() const { return loaded; }
  bool hasError() const { return failed; }
  bool hasMissingImage() const { return missingImage; }
  void resetMissingImageError() { missingImage = false; }
  const char* getVersionInfo(const char* key);
  void release() {}
  void setProcessorHost(embed::ProcessorHost*) {}

 private:
  bool loaded = false;
  bool failed = false;
  bool missingImage = false;
};

class MyRendererHost : public embed::RendererHost {
 public:
  explicit MyRendererHost(int dpi) : dpi(dpi) {}
  ~MyRendererHost() override = default;

  int getInterfaceVersion() override;
  void* getOptionalInterface(const char* name) override;
  double getUnitsPerInch() override;
  void requestRepaint(int x, int y, int width, int height) override;
  void navigateToURL(const char* url, const char* target) override;
  void reportMouseLocationInfo(const embed::MouseLocationInfo* info) override;
  void reportInternalNavigation() override;
  void reportDocumentSizeChange() override;
  void reportHighlightChange(int kind) override;
  void reportRendererError(const char* text) override;
  void finishedPlaying() override;

 private:
  int dpi;
};
