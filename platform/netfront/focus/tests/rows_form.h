// A form as a reader's pages lay them out, one control a row, with a row of two radio buttons
// and one of two buttons: the page the kit's focus tests and the bridge's key tests walk with
// the arrow keys. Targets in document order: 0 text box, 1 and 2 radio buttons, 3 check box,
// 4 select, 5 text area, 6 and 7 buttons.
#pragma once

namespace nfkit::testing {

constexpr char kRowsForm[] =
    "<html><head><title>Rows</title></head><body style='margin:8px;font-family:sans-serif'>"
    "<form action='/sent'>"
    "<p>Name: <input name=name size=24></p>"
    "<p>Size: <input type=radio name=size value=s> small <input type=radio name=size value=l>"
    " large</p>"
    "<p><input type=checkbox name=gift> A gift</p>"
    "<p>Shelf: <select name=shelf><option>Novels<option>Poems</select></p>"
    "<p>Note:<br><textarea name=note rows=3 cols=30></textarea></p>"
    "<p><input type=submit value=Send> <input type=reset value=Clear></p>"
    "</form></body></html>";

}  // namespace nfkit::testing
