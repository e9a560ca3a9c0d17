/*
 * Records a page's content through a mark device wrapped around a MuPDF list device, so that a
 * raised stop flag cuts the run short. The page and both devices are dropped whatever happens;
 * only the list can outlive the call.
 */
#include "platform/dockit/mupdf/page_recording.h"

#include "platform/dockit/mupdf/fz_attempt.h"
#include "platform/dockit/mupdf/mark_device.h"

namespace dockit {

fz_display_list* RecordPage(fz_context* ctx, fz_document* doc, int page_number, bool* stopped) {
  fz_page* page = nullptr;
  fz_display_list* list = nullptr;
  fz_device* recorder = nullptr;
  fz_device* marks = nullptr;
  fz_cookie cookie{};
  const bool recorded = FzAttempt(ctx, [&] {
    page = fz_load_page(ctx, doc, page_number);
    list = fz_new_display_list(ctx, fz_bound_page(ctx, page));
    recorder = fz_new_list_device(ctx, list);
    // With no warnings pointer, the mark device neither counts marks nor greeks text.
    marks = NewMarkDevice(ctx, recorder, nullptr, &cookie);
    fz_run_page(ctx, page, marks, fz_identity, &cookie);
    fz_close_device(ctx, marks);  // closes the recorder as well
  });
  // Dropping never throws.
  fz_drop_device(ctx, marks);
  fz_drop_device(ctx, recorder);
  fz_drop_page(ctx, page);
  *stopped = cookie.abort != 0;
  // A list cut short by an error or a stop is dropped.
  if (recorded && !*stopped) return list;
  fz_drop_display_list(ctx, list);
  return nullptr;
}

}  // namespace dockit
