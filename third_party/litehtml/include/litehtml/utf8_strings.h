/*
 * Converts text between UTF-8 and wide strings. Each class does the whole conversion in its
 * constructor and exposes the result as a pointer into its own string member. The macros pick the
 * conversion: with LITEHTML_UTF8 defined, UTF-8 passes through unchanged and wide text is
 * converted; otherwise the reverse.
 */
#ifndef LH_UTF8_STRINGS_H
#define LH_UTF8_STRINGS_H

#include "os_types.h"
#include "types.h"

namespace litehtml
{
	class utf8_to_wchar
	{
		const byte* m_utf8;
		std::wstring m_str;
	public:
		utf8_to_wchar(const char* val);
		// The pointer belongs to m_str, so it stays valid only while this object lives.
		operator const wchar_t*() const
		{
			return m_str.c_str();
		}
	private:
		// Returns 0 at the terminating NUL without advancing, so reads past the end keep yielding
		// 0.
		ucode_t getb()
		{
			if (!(*m_utf8)) return 0;
			return *m_utf8++;
		}
		ucode_t get_next_utf8(ucode_t val)
		{
			return (val & 0x3f);
		}
		ucode_t get_char();
	};

	class wchar_to_utf8
	{
		std::string m_str;
	public:
		wchar_to_utf8(const std::wstring& val);
		operator const char*() const
		{
			return m_str.c_str();
		}

		const char* c_str() const
		{
			return m_str.c_str();
		}
	};

#ifdef LITEHTML_UTF8
#define litehtml_from_utf8(str)		str
#define litehtml_to_utf8(str)		str
#define litehtml_from_wchar(str)	litehtml::wchar_to_utf8(str)
#else
#define litehtml_from_utf8(str)		litehtml::utf8_to_wchar(str)
#define litehtml_from_wchar(str)	str
#define litehtml_to_utf8(str)		litehtml::wchar_to_utf8(str)
#endif
}

#endif  // LH_UTF8_STRINGS_H
