// A document being built over several passes of the pump, beside the one the page shows: the
// text as it was when the build began (the page's own text grows meanwhile, and the parser reads
// one buffer that stays as it is), and litehtml's builder over it. Each Step parses, or makes the
// elements of, about the bytes of text it is given; Finish applies the styles.
//
//   DocumentBuild build(text, &container, &context, userStyles);
//   while (!build.Step(kBuildSliceBytes)) { /* the next pass */ }
//   litehtml::document::ptr document = build.Finish();
#pragma once

#include <litehtml.h>
#include <litehtml/document_builder.h>

#include <stddef.h>

#include <string>

namespace nfkit::page {

class DocumentBuild {
 public:
  // `userStyles` must live as long as the build.
  DocumentBuild(std::string text, litehtml::document_container* container,
                litehtml::context* context, litehtml::css* userStyles);
  DocumentBuild(const DocumentBuild&) = delete;
  DocumentBuild& operator=(const DocumentBuild&) = delete;

  // True once every element is made.
  bool Step(size_t bytes) { return builder_.step(bytes); }
  // What the last step parsed or made, in bytes of text.
  size_t LastStepBytes() const { return builder_.last_step_bytes(); }
  // The document, its styles applied: once Step gave true (else the rest is made now).
  litehtml::document::ptr Finish() { return builder_.finish(); }
  size_t TextSize() const { return text_.size(); }

 private:
  const std::string text_;  // before the builder, which reads it until it goes
  litehtml::document_builder builder_;
};

}  // namespace nfkit::page
