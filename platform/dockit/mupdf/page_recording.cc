#include "platform/dockit/mupdf/page_recording.h"

#include "platform/dockit/mupdf/fz_attempt.h"

namespace dockit {

fz_display_list* RecordPage(fz_context* ctx, fz_document* doc, int page_number) {
  fz_page* page = nullptr;
  fz_display_list* list = nullptr;
  fz_device* recorder = nullptr;
  const bool recorded = FzAttempt(ctx, [&] {
    page = fz_load_page(ctx, doc, page_number);
    list = fz_new_display_list(ctx, fz_bound_page(ctx, page));
    recorder = fz_new_list_device(ctx, list);
    fz_run_page(ctx, page, recorder, fz_identity, nullptr);
    fz_close_device(ctx, recorder);
  });
  // Dropping never throws.
  fz_drop_device(ctx, recorder);
  fz_drop_page(ctx, page);
  if (recorded) return list;
  fz_drop_display_list(ctx, list);
  return nullptr;
}

}  // namespace dockit
