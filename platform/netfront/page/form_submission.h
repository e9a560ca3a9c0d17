// What a form sends: its successful controls as HTML names them, encoded as
// application/x-www-form-urlencoded in the form's character set.
#pragma once

#include <litehtml.h>

#include <string>
#include <vector>

#include "platform/netfront/page/form_tree.h"

namespace nfkit::page {

struct FormEntry {
  std::string name;
  std::string value;
};

// The name and value pairs of the form's successful controls, in document order: enabled
// controls with a name; check boxes and radio buttons only when checked; every selected option
// of a select that is not disabled; a text box's text; of the buttons only `submitter`, the one
// that sent the form (an image button as name.x and name.y of the point `x`, `y` pressed, or x
// and y when it has no name).
std::vector<FormEntry> FormEntries(const FormNode& form, const litehtml::element* submitter,
                                   int32_t x, int32_t y);

// The entries as application/x-www-form-urlencoded: name=value pairs joined by "&", line breaks
// made CR LF, the text written in `charset` (FormCharset), blanks as "+", and every byte but
// letters, digits and "*-._" escaped as %XX.
std::string EncodeFormEntries(const std::vector<FormEntry>& entries, const std::string& charset);

}  // namespace nfkit::page
