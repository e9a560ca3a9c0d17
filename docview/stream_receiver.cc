#include "docview/stream_receiver.h"

#include "docview/file_stream.h"
#include "docview/pagora_exception.h"
#include "docview/pdf_log.h"

MyStreamReceiver::MyStreamReceiver(const char* url, MyDocumentHost* documentHost,
                                   MyRendererHost* rendererHost)
    : url(url), documentHost(documentHost), rendererHost(rendererHost) {
  stream = embed::getLocalStream(url, nullptr);
  if (stream == nullptr) throw PagoraToPDFException("Could not open the file");
  // The stream answers inside requestInfo: the length, then the MIME type, for which the document
  // is created and the stream given back.
  stream->setStreamReceiver(this);
  stream->requestInfo();
  if (stream != nullptr) {  // it never named a type
    stream->release();
    stream = nullptr;
  }
  try {
    LoadDocument();
  } catch (...) {
    // Nobody could take a half-loaded document from a receiver that was never built.
    if (renderer != nullptr) renderer->release();
    if (document != nullptr) document->release();
    throw;
  }
  this->url = nullptr;
}

MyStreamReceiver::~MyStreamReceiver() {
  if (stream != nullptr) stream->release();
}

void MyStreamReceiver::mimeTypeReady(const char* mimeType) {
  if (document == nullptr) document = embed::Document::createDocument(mimeType);
  // The stream served only to learn the type; the kit reads the file through its own request.
  if (stream != nullptr) {
    stream->release();
    stream = nullptr;
  }
}

void MyStreamReceiver::LoadDocument() {
  if (document == nullptr) return;
  document->setDocumentHost(documentHost);
  document->setURL(url);
  if (documentHost->hasError() || !documentHost->isLoaded()) return;
  renderer = document->createRenderer(rendererHost);
  if (renderer != nullptr) {
    document->process();
  } else {
    docview::kPdfLog.Notice("pdf:err::Renderer error");
  }
}

void MyStreamReceiver::totalLengthReady(unsigned) {}

void MyStreamReceiver::httpStatusReady(unsigned) {}

void MyStreamReceiver::bytesReady(unsigned, unsigned, const unsigned char*, bool) {}
