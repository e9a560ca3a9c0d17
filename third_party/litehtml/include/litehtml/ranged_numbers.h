// tessar: the one place where a number a page gives (an HTML attribute, a CSS length) is read
// into a range the engine's int arithmetic can hold. Not part of upstream litehtml.
#ifndef LH_RANGED_NUMBERS_H
#define LH_RANGED_NUMBERS_H

#include <climits>
#include <cmath>
#include "os_types.h"

namespace litehtml
{
	// The longest length one CSS value or HTML attribute gives, in pixels; longer ones are held
	// here. No page draws anything this long; browsers bound their lengths too (at about 2^25 px).
	const int max_length_px = 1 << 18;

	// How far boxes laid out one after another (blocks and lines, inline boxes, floats, table rows
	// and columns) may reach inside the box that holds them, and how large a box may grow: their
	// sums stop here, and what lies further is laid out at this edge. Each level of the element
	// tree (512 at most) then offsets its children by at most this and three lengths, so that a
	// position in the document, and a size added to it, stay within int (512 * (2^21 + 3 * 2^18)
	// < 2^31). A page the device can hold is far shorter.
	const int max_extent_px = 1 << 21;

	// A length in pixels (or a percentage, a factor) held within +-max_length_px; NaN gives 0.
	inline double clamp_length(double value)
	{
		if(std::isnan(value)) return 0;
		if(value > max_length_px) return max_length_px;
		if(value < -max_length_px) return -max_length_px;
		return value;
	}

	// A length in whole pixels, rounded toward zero as the engine's casts round it, within
	// +-max_length_px.
	inline int to_px(double value)
	{
		return (int) clamp_length(value);
	}

	// A sum of positions and sizes, taken in 64 bits, held within +-max_extent_px.
	inline int clamp_extent(long long value)
	{
		return (int) (value > max_extent_px ? max_extent_px : value < -max_extent_px ? -max_extent_px : value);
	}

	// a + b, held within +-max_extent_px: the next position after a box, a size grown by one more.
	inline int add_extent(long long a, long long b)
	{
		return clamp_extent(a + b);
	}

	// An integer attribute by HTML's rules for parsing integers: white space, an optional sign,
	// digits, and whatever follows them ignored. `def` when there are no digits; a number beyond
	// [lo, hi] (however many digits it has) is held at the nearer end.
	int html_int(const tchar_t* text, int def, int lo, int hi);

	// By HTML's rules for parsing non-negative integers: as html_int, but a negative number is no
	// number (`def`), and a number above `hi` is `hi`.
	int html_non_negative_int(const tchar_t* text, int def, int hi);
}

#endif  // LH_RANGED_NUMBERS_H
