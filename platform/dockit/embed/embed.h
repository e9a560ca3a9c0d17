// The whole interface of the document kit.
#pragma once

#include "platform/dockit/embed/document.h"
#include "platform/dockit/embed/error_codes.h"
#include "platform/dockit/embed/error_list.h"
#include "platform/dockit/embed/hosts.h"
#include "platform/dockit/embed/location.h"
#include "platform/dockit/embed/renderer.h"
#include "platform/dockit/embed/stream.h"
#include "platform/dockit/embed/surface.h"
#include "platform/dockit/embed/types.h"
#include "platform/dockit/embed/version_info.h"
