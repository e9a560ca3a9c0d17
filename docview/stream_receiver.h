// Loads a document synchronously: opens the local stream to learn the MIME type, lets the kit
// create the document for it, connects the document host, hands over the URL (the kit reads the
// file through the host while setURL runs) and creates the renderer.
//
//   MyStreamReceiver receiver(url, documentHost, rendererHost);  // throws when no file
//   embed::Document* document = receiver.getDocument();          // null: type not shown
//   embed::Renderer* renderer = receiver.getRenderer();          // null: loading failed
//
// The caller takes the document and renderer and gives them back with their release(); the
// receiver owns neither.
#pragma once

#include "docview/kit_hosts.h"
#include "platform/dockit/embed/document.h"
#include "platform/dockit/embed/stream.h"

class MyStreamReceiver : public embed::StreamReceiver {
 public:
  // Runs the whole loading sequence; PagoraToPDFException "Could not open the file" when the
  // local stream cannot be opened. Only the pointer `url` is kept, and only during construction.
  MyStreamReceiver(const char* url, MyDocumentHost* documentHost, MyRendererHost* rendererHost);
  ~MyStreamReceiver() override;
  MyStreamReceiver(const MyStreamReceiver&) = delete;
  MyStreamReceiver& operator=(const MyStreamReceiver&) = delete;

  void mimeTypeReady(const char* mimeType) override;
  void totalLengthReady(unsigned length) override;
  void httpStatusReady(unsigned status) override;
  void bytesReady(unsigned offset, unsigned length, const unsigned char* data, bool end) override;

  embed::Document* getDocument() const { return document; }
  embed::Renderer* getRenderer() const { return renderer; }

 private:
  void LoadDocument();

  embed::Document* document = nullptr;
  embed::Stream* stream = nullptr;
  embed::Renderer* renderer = nullptr;
  const char* url = nullptr;
  MyDocumentHost* documentHost = nullptr;
  MyRendererHost* rendererHost = nullptr;
};
