/*
 * Plain colour and border values with defaults: a colour starts as opaque black, with alpha 255
 * and the other channels 0, and a border starts as borderNone with zero width.
 */
#ifndef LH_ATTRIBUTES_H
#define LH_ATTRIBUTES_H

namespace litehtml
{
	struct attr_color
	{
		unsigned char    rgbBlue;
		unsigned char    rgbGreen;
		unsigned char    rgbRed;
		unsigned char    rgbAlpha;
		attr_color()
		{
			rgbAlpha	= 255;
			rgbBlue		= 0;
			rgbGreen	= 0;
			rgbRed		= 0;
		}
	};

	struct attr_border
	{
		style_border	border;
		int				width;
		attr_color		color;

		attr_border()
		{
			border	= borderNone;
			width	= 0;
		}
	};
}

#endif  // LH_ATTRIBUTES_H
