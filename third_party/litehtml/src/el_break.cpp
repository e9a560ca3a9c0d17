/*
 * Line-break element, which differs from a plain tag only in that is_break returns true.
 */
#include "html.h"
#include "el_break.h"

litehtml::el_break::el_break(const std::shared_ptr<litehtml::document>& doc) : html_tag(doc)
{

}

bool litehtml::el_break::is_break() const
{
	return true;
}

