platform/dockit/CMakeFiles/dockit.dir/mupdf/host_stream.cc.o: \
 /work/wt/issue-6/platform/dockit/mupdf/host_stream.cc \
 /usr/include/stdc-predef.h \
 /work/wt/issue-6/platform/dockit/mupdf/host_stream.h \
 /usr/include/mupdf/fitz.h /usr/include/mupdf/fitz/version.h \
 /usr/include/mupdf/fitz/config.h /usr/include/mupdf/fitz/system.h \
 /usr/lib/gcc/x86_64-linux-gnu/12/include/stddef.h \
 /usr/lib/gcc/x86_64-linux-gnu/12/include/stdarg.h /usr/include/setjmp.h \
 /usr/include/features.h /usr/include/features-time64.h \
 /usr/include/x86_64-linux-gnu/bits/wordsize.h \
 /usr/include/x86_64-linux-gnu/bits/timesize.h \
 /usr/include/x86_64-linux-gnu/sys/cdefs.h \
 /usr/include/x86_64-linux-gnu/bits/long-double.h \
 /usr/include/x86_64-linux-gnu/gnu/stubs.h \
 /usr/include/x86_64-linux-gnu/gnu/stubs-64.h \
 /usr/include/x86_64-linux-gnu/bits/setjmp.h \
 /usr/include/x86_64-linux-gnu/bits/types/struct___jmp_buf_tag.h \
 /usr/include/x86_64-linux-gnu/bits/types/__sigset_t.h \
 /usr/include/stdio.h \
 /usr/include/x86_64-linux-gnu/bits/libc-header-start.h \
 /usr/include/x86_64-linux-gnu/bits/types.h \
 /usr/include/x86_64-linux-gnu/bits/typesizes.h \
 /usr/include/x86_64-linux-gnu/bits/time64.h \
 /usr/include/x86_64-linux-gnu/bits/types/__fpos_t.h \
 /usr/include/x86_64-linux-gnu/bits/types/__mbstate_t.h \
 /usr/include/x86_64-linux-gnu/bits/types/__fpos64_t.h \
 /usr/include/x86_64-linux-gnu/bits/types/__FILE.h \
 /usr/include/x86_64-linux-gnu/bits/types/FILE.h \
 /usr/include/x86_64-linux-gnu/bits/types/struct_FILE.h \
 /usr/include/x86_64-linux-gnu/bits/types/cookie_io_functions_t.h \
 /usr/include/x86_64-linux-gnu/bits/stdio_lim.h \
 /usr/include/x86_64-linux-gnu/bits/floatn.h \
 /usr/include/x86_64-linux-gnu/bits/floatn-common.h \
 /usr/include/x86_64-linux-gnu/bits/stdio.h \
 /usr/include/mupdf/fitz/export.h \
 /usr/lib/gcc/x86_64-linux-gnu/12/include/stdint.h /usr/include/stdint.h \
 /usr/include/x86_64-linux-gnu/bits/wchar.h \
 /usr/include/x86_64-linux-gnu/bits/stdint-intn.h \
 /usr/include/x86_64-linux-gnu/bits/stdint-uintn.h \
 /usr/include/mupdf/memento.h /usr/include/c++/12/stdlib.h \
 /usr/include/c++/12/cstdlib \
 /usr/include/x86_64-linux-gnu/c++/12/bits/c++config.h \
 /usr/include/x86_64-linux-gnu/c++/12/bits/os_defines.h \
 /usr/include/x86_64-linux-gnu/c++/12/bits/cpu_defines.h \
 /usr/include/c++/12/pstl/pstl_config.h /usr/include/stdlib.h \
 /usr/include/x86_64-linux-gnu/bits/waitflags.h \
 /usr/include/x86_64-linux-gnu/bits/waitstatus.h \
 /usr/include/x86_64-linux-gnu/bits/types/locale_t.h \
 /usr/include/x86_64-linux-gnu/bits/types/__locale_t.h \
 /usr/include/x86_64-linux-gnu/sys/types.h \
 /usr/include/x86_64-linux-gnu/bits/types/clock_t.h \
 /usr/include/x86_64-linux-gnu/bits/types/clockid_t.h \
 /usr/include/x86_64-linux-gnu/bits/types/time_t.h \
 /usr/include/x86_64-linux-gnu/bits/types/timer_t.h /usr/include/endian.h \
 /usr/include/x86_64-linux-gnu/bits/endian.h \
 /usr/include/x86_64-linux-gnu/bits/endianness.h \
 /usr/include/x86_64-linux-gnu/bits/byteswap.h \
 /usr/include/x86_64-linux-gnu/bits/uintn-identity.h \
 /usr/include/x86_64-linux-gnu/sys/select.h \
 /usr/include/x86_64-linux-gnu/bits/select.h \
 /usr/include/x86_64-linux-gnu/bits/types/sigset_t.h \
 /usr/include/x86_64-linux-gnu/bits/types/struct_timeval.h \
 /usr/include/x86_64-linux-gnu/bits/types/struct_timespec.h \
 /usr/include/x86_64-linux-gnu/bits/pthreadtypes.h \
 /usr/include/x86_64-linux-gnu/bits/thread-shared-types.h \
 /usr/include/x86_64-linux-gnu/bits/pthreadtypes-arch.h \
 /usr/include/x86_64-linux-gnu/bits/atomic_wide_counter.h \
 /usr/include/x86_64-linux-gnu/bits/struct_mutex.h \
 /usr/include/x86_64-linux-gnu/bits/struct_rwlock.h /usr/include/alloca.h \
 /usr/include/x86_64-linux-gnu/bits/stdlib-bsearch.h \
 /usr/include/x86_64-linux-gnu/bits/stdlib-float.h \
 /usr/include/c++/12/bits/std_abs.h /usr/include/string.h \
 /usr/include/strings.h /usr/include/mupdf/fitz/track-usage.h \
 /usr/include/mupdf/fitz/context.h /usr/include/mupdf/fitz/geometry.h \
 /usr/include/assert.h /usr/include/mupdf/fitz/output.h \
 /usr/include/mupdf/fitz/buffer.h /usr/include/mupdf/fitz/string-util.h \
 /usr/include/mupdf/fitz/stream.h /usr/include/mupdf/fitz/log.h \
 /usr/include/mupdf/fitz/crypt.h /usr/include/mupdf/fitz/getopt.h \
 /usr/include/mupdf/fitz/hash.h /usr/include/mupdf/fitz/pool.h \
 /usr/include/mupdf/fitz/tree.h /usr/include/mupdf/fitz/bidi.h \
 /usr/include/mupdf/fitz/xml.h /usr/include/mupdf/fitz/compress.h \
 /usr/include/mupdf/fitz/compressed-buffer.h \
 /usr/include/mupdf/fitz/filter.h /usr/include/mupdf/fitz/store.h \
 /usr/include/mupdf/fitz/archive.h /usr/include/mupdf/fitz/color.h \
 /usr/include/mupdf/fitz/pixmap.h /usr/include/mupdf/fitz/separation.h \
 /usr/include/mupdf/fitz/bitmap.h /usr/include/mupdf/fitz/image.h \
 /usr/include/mupdf/fitz/shade.h /usr/include/mupdf/fitz/font.h \
 /usr/include/mupdf/fitz/path.h /usr/include/mupdf/fitz/text.h \
 /usr/include/mupdf/fitz/glyph.h /usr/include/mupdf/fitz/device.h \
 /usr/include/mupdf/fitz/display-list.h \
 /usr/include/mupdf/fitz/structured-text.h \
 /usr/include/mupdf/fitz/types.h /usr/include/mupdf/fitz/transition.h \
 /usr/include/mupdf/fitz/glyph-cache.h /usr/include/mupdf/fitz/link.h \
 /usr/include/mupdf/fitz/outline.h /usr/include/mupdf/fitz/document.h \
 /usr/include/mupdf/fitz/util.h /usr/include/mupdf/fitz/writer.h \
 /usr/include/mupdf/fitz/band-writer.h \
 /usr/include/mupdf/fitz/write-pixmap.h \
 /usr/include/mupdf/fitz/output-svg.h /usr/include/mupdf/fitz/story.h \
 /usr/include/mupdf/fitz/story-writer.h \
 /work/wt/issue-6/platform/dockit/embed/stream.h \
 /usr/include/c++/12/climits \
 /usr/lib/gcc/x86_64-linux-gnu/12/include/limits.h \
 /usr/lib/gcc/x86_64-linux-gnu/12/include/syslimits.h \
 /usr/include/limits.h /usr/include/x86_64-linux-gnu/bits/posix1_lim.h \
 /usr/include/x86_64-linux-gnu/bits/local_lim.h \
 /usr/include/linux/limits.h \
 /usr/include/x86_64-linux-gnu/bits/pthread_stack_min-dynamic.h \
 /usr/include/x86_64-linux-gnu/bits/posix2_lim.h \
 /usr/include/x86_64-linux-gnu/bits/xopen_lim.h \
 /usr/include/x86_64-linux-gnu/bits/uio_lim.h /usr/include/c++/12/cstdint \
 /usr/include/c++/12/cstring \
 /work/wt/issue-6/platform/dockit/mupdf/fz_attempt.h
