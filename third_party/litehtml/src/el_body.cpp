/*
 * Body element, which differs from a plain tag only in that is_body returns true.
 */
#include "html.h"
#include "el_body.h"
#include "document.h"

litehtml::el_body::el_body(const std::shared_ptr<litehtml::document>& doc) : litehtml::html_tag(doc)
{
}

bool litehtml::el_body::is_body()  const
{
	return true;
}
