// The one exception type of libdocview.
//
// It carries a pointer to a constant text of the library, never a copy, so throwing it allocates
// nothing and `what()` stays valid for the life of the process:
//
//   throw PagoraToPDFException("Unable to render the document");
//   ...
//   catch (PagoraToPDFException& e) { e.setMessage(document->getErrorString()); throw; }
//
// It is thrown by value and caught by reference. Its type information is exported, so that a
// caller of the library's functions can catch it by name.
#pragma once

#include <exception>

class __attribute__((visibility("default"))) PagoraToPDFException : public std::exception {
 public:
  // `message` must be a text that lives as long as the library (a literal).
  explicit PagoraToPDFException(const char* message) noexcept : message_(message) {}
  ~PagoraToPDFException() override;

  const char* what() const noexcept override { return message_; }

  // A failed open hands its caller the document's error code instead of the reason inside the
  // library; the same object is then thrown on.
  void setMessage(const char* message) noexcept { message_ = message; }

 private:
  const char* message_;
};
