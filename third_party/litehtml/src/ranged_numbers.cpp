// tessar: see ranged_numbers.h. Not part of upstream litehtml.
#include "ranged_numbers.h"

namespace
{
	bool is_html_space(litehtml::tchar_t c)
	{
		return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
	}

	// The digits at `text` (after spaces and a sign) as a number of at most `limit` in size; false
	// when there are none.
	bool read_integer(const litehtml::tchar_t* text, long long limit, bool* negative, long long* value)
	{
		if(!text) return false;
		while(is_html_space(*text)) text++;
		*negative = *text == '-';
		if(*text == '-' || *text == '+') text++;
		if(*text < '0' || *text > '9') return false;
		long long number = 0;
		for(; *text >= '0' && *text <= '9'; text++)
		{
			// past the limit every further digit changes nothing: the number is held there
			if(number <= limit) number = number * 10 + (*text - '0');
		}
		*value = number;
		return true;
	}
}

int litehtml::html_int(const tchar_t* text, int def, int lo, int hi)
{
	bool negative = false;
	long long number = 0;
	// one past the widest int in size, so that a longer number still falls outside [lo, hi]
	if(!read_integer(text, 1LL << 32, &negative, &number)) return def;
	if(negative) number = -number;
	if(number < lo) return lo;
	if(number > hi) return hi;
	return (int) number;
}

int litehtml::html_non_negative_int(const tchar_t* text, int def, int hi)
{
	bool negative = false;
	long long number = 0;
	if(!read_integer(text, 1LL << 32, &negative, &number)) return def;
	if(negative && number != 0) return def;
	return number > hi ? hi : (int) number;
}
