// Names of Varnelo's pictures (varnelo.qrc, drawn by scripts/varnelo_artwork.sh).
// Tool bar and format bar pictures are named after the action, menu item or
// button they belong to; each has a twice-as-large "@2x" partner that pngIcon
// adds on high-density screens.
#pragma once

#include "pngpicture.h"

#include <QIcon>
#include <QString>
#include <array>

// Registers the pictures. The library is static, so the resource object is
// linked only when something calls this; QIcon/QPixmap users call it once
// before their first picture (calling it again does no harm).
inline void initVarneloResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(varnelo);
        return true;
    }();
    (void)done;
}

namespace Icons {

// Tool bar ToolBar1, left to right (16 x 16).
inline constexpr char New1[] = ":/icons/New1.png"; // "New"
inline constexpr char Load[] = ":/icons/Load.png"; // "Open"
inline constexpr char Save[] = ":/icons/Save.png"; // "Save"
inline constexpr char ImportfromPindrelcom1[] = ":/icons/ImportfromPindrelcom1.png"; // "Retrieve"
inline constexpr char PublishtoPindrelcom1[] = ":/icons/PublishtoPindrelcom1.png"; // "Publish"
inline constexpr char Rebuild[] = ":/icons/Rebuild.png"; // "Preview"
inline constexpr char AddSubNode[] = ":/icons/AddSubNode.png"; // "Add Page"
inline constexpr char AddParagraph1[] = ":/icons/AddParagraph1.png"; // "Add Paragraph"
inline constexpr char AddLink3[] = ":/icons/AddLink3.png"; // "Add Link"
inline constexpr char AddImage2[] = ":/icons/AddImage2.png"; // "Add Image"
inline constexpr char DeleteNode[] = ":/icons/DeleteNode.png"; // "Delete"

// Format bar ToolBar2, named after its buttons (16 x 16).
inline constexpr char ToolButton8[] = ":/icons/ToolButton8.png"; // "Bold"
inline constexpr char ToolButton9[] = ":/icons/ToolButton9.png"; // "Italic"
inline constexpr char ToolButton10[] = ":/icons/ToolButton10.png"; // "Underline"
inline constexpr char ToolButton16[] = ":/icons/ToolButton16.png"; // "Big Font"
inline constexpr char ToolButton17[] = ":/icons/ToolButton17.png"; // "Normal Font"
inline constexpr char ToolButton18[] = ":/icons/ToolButton18.png"; // "Small Font"
inline constexpr char ToolButton12[] = ":/icons/ToolButton12.png"; // "Left Align"
inline constexpr char ToolButton13[] = ":/icons/ToolButton13.png"; // "Center"
inline constexpr char ToolButton14[] = ":/icons/ToolButton14.png"; // "Right Align"

// Site tree icons (16 x 16), in the order of the tree's icon indexes 0..9:
// TreeImages[index] is the picture for that index.
inline constexpr char TreeLinkInternal[] = ":/icons/tree/link_internal.png"; // 0
inline constexpr char TreePage[] = ":/icons/tree/page.png"; // 1
inline constexpr char TreeParagraph[] = ":/icons/tree/paragraph.png"; // 2
inline constexpr char TreeLinkExternal[] = ":/icons/tree/link_external.png"; // 3
inline constexpr char TreeImage[] = ":/icons/tree/image.png"; // 4
inline constexpr char TreePageTable[] = ":/icons/tree/page_table.png"; // 5: bound to a table
inline constexpr char TreeParagraphTable[] = ":/icons/tree/paragraph_table.png"; // 6
inline constexpr char TreeLinkExternalTable[] = ":/icons/tree/link_external_table.png"; // 7
inline constexpr char TreeImageTable[] = ":/icons/tree/image_table.png"; // 8
inline constexpr char TreeOther[] = ":/icons/tree/other.png"; // 9: NodeType 4 or more
inline constexpr std::array<const char *, 10> TreeImages = {TreeLinkInternal, TreePage, TreeParagraph, TreeLinkExternal,
    TreeImage, TreePageTable, TreeParagraphTable, TreeLinkExternalTable, TreeImageTable, TreeOther};

// The program icon: varnelo.png is 256 x 256, the others their given size.
inline constexpr char Program[] = ":/icons/varnelo.png";
inline constexpr std::array<int, 6> ProgramSmallSizes = {16, 24, 32, 48, 64, 128};
inline QString programIconFile(int size) // one of ProgramSmallSizes
{
    return QStringLiteral(":/icons/varnelo-%1.png").arg(size);
}
// All sizes of the program icon in one QIcon (window icon).
inline QIcon programIcon()
{
    initVarneloResources();
    QIcon icon;
    icon.addPixmap(pngPicture(QString::fromLatin1(Program)));
    for (int size : ProgramSmallSizes)
        icon.addPixmap(pngPicture(programIconFile(size)));
    return icon;
}

// The about box picture, 169 x 215.
inline constexpr char About[] = ":/images/about.png";

} // namespace Icons
