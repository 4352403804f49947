// The fixed markup of a WML deck and the smallest "Max page size" a deck
// can keep to. Plain C++ without Qt, so that the program can include it too
// and tell the user the size a build really uses.
//
// A deck carries markup whatever its text: the XML declaration and document
// type, the card around the text and, on a page split into parts, the
// navigation between them. Below the size that holds this markup and some
// text, a page would be cut into pieces of a character or two each; the build
// uses that smallest size instead. It is reckoned for a page whose title is
// cut to 20 characters (as titles are on small pages) and whose deck names
// are up to 24 characters long; a page with longer names gets the few bytes
// more its navigation needs.
#pragma once

#include <string_view>

namespace trevalin {

namespace deckmarkup {

inline constexpr std::string_view DeclarationStart = "<?xml version=\"1.0\"";
inline constexpr std::string_view EncodingStart = " encoding=\"";
inline constexpr std::string_view DeclarationEnd = "?>\n";
inline constexpr std::string_view DocType
    = "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";
inline constexpr std::string_view CardStart = "<wml>\n<card id=\"main\" title=\"";
inline constexpr std::string_view CardTitleEnd = "\">\n";
inline constexpr std::string_view CardEnd = "</card>\n</wml>\n";

// The encodings of the WML settings by index, as the XML declaration names
// them; "None" (0) names none.
inline constexpr std::string_view EncodingNames[]
    = {{}, "ISO-8859-1", "UTF-8", "ISO-10646-UCS-2", "ISO-8859-2", "US-ASCII"};

// "Links" between parts: <p><a href="back.wml">Back</a> <a href="next.wml">Next</a></p>
inline constexpr std::string_view LinkStart = "<a href=\"";
inline constexpr std::string_view LinkTargetEnd = "\">";
inline constexpr std::string_view LinkEnd = "</a>";
inline constexpr std::string_view ParagraphStart = "<p>";
inline constexpr std::string_view ParagraphEnd = "</p>\n";
// "Select menu": <p><select ivalue="1"><option onpick="part.wml">Page 1</option>...</select></p>
inline constexpr std::string_view MenuStart = "<p><select ivalue=\"";
inline constexpr std::string_view MenuStartEnd = "\">";
inline constexpr std::string_view OptionStart = "<option onpick=\"";
inline constexpr std::string_view OptionTargetEnd = "\">Page ";
inline constexpr std::string_view OptionEnd = "</option>";
inline constexpr std::string_view MenuEnd = "</select></p>\n";

} // namespace deckmarkup

// The size a page's settings ask for when they ask for none that can be used.
inline constexpr long long DefaultPageSize = 1397;
// The largest size taken as it is.
inline constexpr long long LargestPageSize = 1LL << 30;
// Characters of text that a part of a split page can always hold.
inline constexpr int SmallestPageText = 64;
// Characters of a page's title and deck names the smallest size is reckoned
// with.
inline constexpr int SmallestPageTitle = 20;
inline constexpr int SmallestPageName = 24;

// Bytes of text each character of the encoding index takes at least.
inline constexpr int bytesPerCharacter(int encoding)
{
    return encoding == 3 ? 2 : 1;
}

// The smallest "Max page size" a build keeps to, in bytes, for an encoding
// index of the WML settings (out of range reads as "None").
inline constexpr int smallestPageSize(int encoding)
{
    using namespace deckmarkup;
    if (encoding < 0 || encoding > 5)
        encoding = 0;
    const std::string_view name = EncodingNames[encoding];
    const size_t prolog = DeclarationStart.size() + (name.empty() ? 0 : EncodingStart.size() + name.size() + 1)
        + DeclarationEnd.size() + DocType.size();
    const size_t card = CardStart.size() + SmallestPageTitle + CardTitleEnd.size() + CardEnd.size();
    const size_t target = SmallestPageName + 4; // "name.wml"
    const size_t link = LinkStart.size() + target + LinkTargetEnd.size() + 4 + LinkEnd.size(); // "Back", "Next"
    const size_t links = ParagraphStart.size() + 2 * link + 1 + ParagraphEnd.size();
    const size_t option = OptionStart.size() + target + OptionTargetEnd.size() + 3 + OptionEnd.size();
    // A part's menu lists at least the part and its two neighbours.
    const size_t menu = MenuStart.size() + 1 + MenuStartEnd.size() + 3 * option + MenuEnd.size();
    const size_t characters = prolog + card + (links > menu ? links : menu) + SmallestPageText;
    // UCS-2 writes a byte order mark first.
    return int(encoding == 3 ? 2 + 2 * characters : characters);
}

// The maximum deck size a build uses for the size the settings ask for.
inline constexpr long long usedPageSize(long long requested, int encoding)
{
    if (requested <= 0)
        requested = DefaultPageSize;
    if (requested > LargestPageSize)
        requested = LargestPageSize;
    return requested < smallestPageSize(encoding) ? smallestPageSize(encoding) : requested;
}

} // namespace trevalin
