// Message box texts in UTF-8.
#include "message_box_text.h"

#include "codepage.h"

// Fills both of the caller's buffers, replacing null inputs before conversion.
void ConvertMessageBoxTexts(LPCSTR text, LPCSTR caption, MessageBoxTexts* out)
{
    // Only null counts as missing; an empty caption stays empty.
    Utf8FromCp1251(caption ? caption : "Error", out->caption, sizeof(out->caption));
    Utf8FromCp1251(text ? text : "", out->text, sizeof(out->text));
}
