#ifndef LITEHTML_H
#define LITEHTML_H

#include <litehtml/html.h>
#include <litehtml/document.h>
#include <litehtml/html_tag.h>
#include <litehtml/stylesheet.h>
#include <litehtml/element.h>

#endif  // LITEHTML_H
