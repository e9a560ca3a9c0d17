// Interfaces through which the kit calls back into its host. The host owns these objects and keeps
// them alive for as long as the document or renderer it gave them to.
#pragma once

#include "platform/dockit/embed/types.h"

namespace embed {

class Stream;

class ProcessorHost {
 public:
  virtual ~ProcessorHost() = default;
  virtual int getInterfaceVersion() = 0;
  virtual void* getOptionalInterface(const char* name) = 0;
  virtual void requestProcessing(int delay) = 0;
  virtual bool canContinueProcessing(int kind) = 0;
};

class ResourceHost : public ProcessorHost {
 public:
  // A stream for `url`, or null. The kit owns the stream it gets and releases it itself.
  virtual Stream* getResourceStream(const char* url, unsigned flags) = 0;
  virtual Stream* getExternalResourceStream(const char* url, unsigned flags) = 0;
};

class DocumentHost : public ResourceHost {
 public:
  // kLoadingStateLoaded or kLoadingStateFailed before Document::setURL returns.
  virtual void reportLoadingState(int state) = 0;
  // One call per new entry of the error list (the entry's text), then reportErrorListChange.
  virtual void reportDocumentError(const char* text) = 0;
  virtual void reportErrorListChange() = 0;
};

class RendererHost {
 public:
  virtual ~RendererHost() = default;
  virtual int getInterfaceVersion() = 0;
  virtual void* getOptionalInterface(const char* name) = 0;
  virtual double getUnitsPerInch() = 0;
  virtual void requestRepaint(int x, int y, int width, int height) = 0;
  virtual void navigateToURL(const char* url, const char* target) = 0;
  virtual void reportMouseLocationInfo(const MouseLocationInfo* info) = 0;
  virtual void reportInternalNavigation() = 0;
  virtual void reportDocumentSizeChange() = 0;
  virtual void reportHighlightChange(int kind) = 0;
  virtual void reportRendererError(const char* text) = 0;
  virtual void finishedPlaying() = 0;
};

}  // namespace embed
