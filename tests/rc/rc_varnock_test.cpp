// varnock.rc as the build compiles it (programs/varnock builds it into an object linked here): the
// main program's templates and icons, checked against the layouts the program is written for.
#include "module_resources.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Compares the resources linked into this test with tables of expected values. ModuleResources
// gives one table of dialogs and icons, FindDialog picks a dialog from it without regard to case,
// and ExpectControls checks a dialog's controls one by one in their order. One test covers the
// frames of the dialogs, several cover controls in full or in part, and the last one reads the
// icon files byte by byte through Word and Dword. The tests only read the shared table, so their
// order does not matter.
const res::DialogTemplate* FindDialog(const char* name)
{
    const res::ResourceTable* table = ModuleResources();
    // rc refuses two dialogs whose names differ only in case, so the first match is the only one.
    for (std::size_t i = 0; i < table->dialogCount; ++i)
        if (strcasecmp(table->dialogs[i].name, name) == 0)
            return &table->dialogs[i];
    return nullptr;
}

// One expected control. The strings are compared by content, and the style is the final value,
// with the defaults of the statement already included.
struct Row {
    const char* className;
    uint16_t id;
    const char* text;
    // Signed, because some frames start outside the dialog, at -1 or -2.
    int16_t x, y, cx, cy;
    uint32_t style;
};

// Row i is compared with control i, so a moved control fails even if its values are right. An
// ASSERT in here leaves only this function, not the test that called it.
void ExpectControls(const char* dialogName, const std::vector<Row>& rows)
{
    const res::DialogTemplate* dialog = FindDialog(dialogName);
    ASSERT_NE(dialog, nullptr) << dialogName;
    // Must come before the loop, which indexes the controls by the number of rows.
    ASSERT_EQ(dialog->controlCount, rows.size()) << dialogName;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const res::ControlTemplate& c = dialog->controls[i];
        const Row& r = rows[i];
        // The position is part of the trace because an id does not identify a control: the main
        // window has two with id 118 and two with 116.
        SCOPED_TRACE(std::string(dialogName) + " control #" + std::to_string(i + 1) + " id " +
                     std::to_string(r.id));
        EXPECT_STREQ(c.className, r.className);
        EXPECT_EQ(c.id, r.id);
        EXPECT_STREQ(c.text, r.text);
        EXPECT_EQ(c.x, r.x);
        EXPECT_EQ(c.y, r.y);
        EXPECT_EQ(c.cx, r.cx);
        EXPECT_EQ(c.cy, r.cy);
        EXPECT_EQ(c.style, r.style) << std::hex << "0x" << c.style;
    }
}

// What one dialog's frame should be. Class name and font size have no column because they are the
// same for all rows: no class, and size 8.
struct DialogRow {
    const char* name;
    uint32_t style;
    int16_t x, y, cx, cy;
    const char* caption;
    const char* fontName;
    std::size_t controlCount;
};

TEST(RcVarnockScript, NineDialogsWithTheirFramesCaptionsAndFonts)
{
    // Eight of the nine dialogs; Optimize follows separately below. 0x80C800C0 is WS_POPUP,
    // WS_CAPTION, WS_SYSMENU and DS_MODALFRAME, together 0x80C80080, with 0x40 for DS_SETFONT,
    // which the FONT statement adds. LISTFILESDLG lacks the modal frame's 0x80, and the main
    // window is WS_VISIBLE instead of WS_POPUP.
    const std::vector<DialogRow> dialogs = {
        {"MAINWNDW", 0x10C80040, 36, 22, 251, 168, "Varnock\xA9", "MS Sans Serif", 25},
        {"BACKUPFILESDLG", 0x80C800C0, 52, 29, 132, 111, "Backup Files", "MS sans serif", 8},
        {"RESTOREFILESDLG", 0x80C800C0, 70, 32, 142, 92, "Restore", "MS Sans Serif", 9},
        {"DESCIPTION", 0x80C800C0, 26, 24, 142, 95, "Compare file description", "MS sans serif", 8},
        {"COMPAREFILESDLG", 0x80C800C0, 52, 29, 111, 113, "Compare files", "MS sans serif", 9},
        {"LISTFILESDLG", 0x80C80040, 64, 20, 158, 127, "View/Edit Compare Files", "MS sans serif",
         6},
        {"EXITDLG", 0x80C800C0, 68, 35, 116, 58, "EXIT?", "MS sans serif", 5},
        {"ABOUTDLG", 0x80C800C0, 53, 21, 141, 156, "About", "MS Sans Serif", 8},
    };
    // An exact count, so a dialog added to the script has to be added here as well.
    ASSERT_EQ(ModuleResources()->dialogCount, 9u);
    for (const DialogRow& row : dialogs) {
        SCOPED_TRACE(row.name);
        const res::DialogTemplate* d = FindDialog(row.name);
        ASSERT_NE(d, nullptr);
        // The lookup ignores case, so the stored spelling needs a check of its own.
        EXPECT_STREQ(d->name, row.name);
        EXPECT_EQ(d->style, row.style) << std::hex << "0x" << d->style;
        EXPECT_EQ(d->x, row.x);
        EXPECT_EQ(d->y, row.y);
        EXPECT_EQ(d->cx, row.cx);
        EXPECT_EQ(d->cy, row.cy);
        EXPECT_STREQ(d->caption, row.caption);
        EXPECT_STREQ(d->className, "");
        EXPECT_EQ(d->fontSize, 8);
        EXPECT_STREQ(d->fontName, row.fontName);
        EXPECT_EQ(d->controlCount, row.controlCount);
    }
    // The Optimize dialog's explanatory texts are ours; its frame and first controls are fixed.
    const res::DialogTemplate* optimize = FindDialog("Optimize");
    ASSERT_NE(optimize, nullptr);
    // Found under "Optimize" but stored in capitals. The number of its controls is left open here;
    // the test of its controls asks for more than three.
    EXPECT_STREQ(optimize->name, "OPTIMIZE");
    EXPECT_EQ(optimize->style, 0x80C800C0u);
    EXPECT_EQ(optimize->x, 31);
    EXPECT_EQ(optimize->y, 22);
    EXPECT_EQ(optimize->cx, 142);
    EXPECT_EQ(optimize->cy, 126);
    EXPECT_STREQ(optimize->caption, "Optimize");
}

TEST(RcVarnockScript, MainWindowControlsInTabOrder)
{
    // The order of the rows is the order in the script. The combo box style is COMBOBOX's default
    // 0x50010001 with 0x002003C0 added by the script. Frame 113 is larger than the dialog on
    // purpose of the expected layout: from 0, -2 it extends to 252 across and 169 down, while the
    // dialog is 251 by 168, so its right and bottom edges fall outside.
    ExpectControls("MainWndw",
                   {
                       {"COMBOBOX", 209, "", 8, 28, 120, 70, 0x502103C1},
                       {"BUTTON", 211, "Save Settings", 38, 108, 54, 14, 0x50010000},
                       {"BUTTON", 212, "Optimize files", 142, 16, 54, 14, 0x50010000},
                       {"BUTTON", 239, "Edit files", 204, 16, 44, 14, 0x50010000},
                       {"BUTTON", 121, "View files", 170, 50, 48, 14, 0x50010000},
                       {"BUTTON", 203, "Backup", 140, 89, 34, 14, 0x50010000},
                       {"BUTTON", 208, "Compare", 177, 89, 34, 14, 0x50010000},
                       {"BUTTON", 204, "Restore", 214, 89, 33, 14, 0x50010000},
                       {"BUTTON", 205, "Help", 151, 119, 34, 14, 0x50010000},
                       {"BUTTON", 202, "About", 202, 119, 34, 14, 0x50010000},
                       {"BUTTON", 201, "EXIT", 176, 145, 34, 14, 0x50010000},
                       {"BorShade", 108, "Backup Directory:", 6, 16, 126, 86, 0x50000001},
                       {"BorShade", 112, "", 136, -2, 2, 170, 0x50000003},
                       {"BorShade", 113, "", 0, -2, 252, 171, 0x50000001},
                       {"BorShade", 107, "", 0, 128, 136, 2, 0x50000002},
                       {"BorShade", 114, "Directory path settings", 24, 2, 80, 10, 0x50000106},
                       {"BorShade", 115, "Configuration files", 162, 2, 66, 10, 0x50000106},
                       {"BorShade", 116, "Actions", 180, 72, 30, 10, 0x50000106},
                       {"BorShade", 118, "", 136, 32, 116, 2, 0x50000002},
                       {"BorShade", 119, "Date/Time of Backup found:", 21, 134, 99, 10, 0x50000106},
                       {"BorShade", 118, "", 136, 68, 116, 2, 0x50000002},
                       {"BorShade", 116, "Varnock Compare files", 154, 36, 80, 10, 0x50000106},
                       {"BorStatic", 117, "", 32, 151, 72, 11, 0x50000001},
                       {"BorShade", 109, "", 170, 142, 46, 20, 0x50008001},
                       {"BorShade", 110, "", 136, 111, 116, 2, 0x50000002},
                   });
}

TEST(RcVarnockScript, BackupFilesDialogControlsInTabOrder)
{
    // OK has 0x50010001, the style of a default button, and CANCEL the plain 0x50010000. As in the
    // main window, the outer frame 101 reaches past the dialog: 134 by 113 against 132 by 111. The
    // text of 106 is two adjacent literals that C++ joins into one string.
    ExpectControls("BackupFilesDlg",
                   {
                       {"BUTTON", 1, "OK", 25, 82, 35, 17, 0x50010001},
                       {"BUTTON", 2, "CANCEL", 71, 82, 35, 17, 0x50010000},
                       {"BorShade", 101, "", 0, 0, 134, 113, 0x50000001},
                       {"BorShade", 102, "", 20, 77, 92, 28, 0x50000001},
                       {"BorStatic", 103, "-Create backups of your configuration files.", 9, 13,
                        113, 18, 0x50000000},
                       {"BorStatic", 104, "Click OK to:", 38, 3, 56, 8, 0x50000001},
                       {"BorShade", 105, "", 1, 64, 133, 2, 0x50000002},
                       {"BorStatic", 106,
                        "-Create a listing of the files and directories in your windows and system "
                        "directories.",
                        10, 30, 112, 28, 0x50000000},
                   });
}

TEST(RcVarnockScript, DescriptionDialogEditsAndButtons)
{
    // The first edit has the EDITTEXT default 0x50810000 plus ES_AUTOHSCROLL, 0x80; the second has
    // 0x408 instead, of which 8 is ES_UPPERCASE. CANCEL comes last, after the frames, and not next
    // to OK.
    ExpectControls(
        "Desciption",
        {
            {"EDIT", 301, "", 13, 15, 115, 12, 0x50810080},
            {"EDIT", 302, "COMPARE", 13, 47, 59, 12, 0x50810408},
            {"BUTTON", 1, "OK", 29, 72, 28, 16, 0x50010001},
            {"BorShade", 102, "Description for compare file:", 8, 4, 126, 26, 0x50000001},
            {"BorShade", 103, "", -1, 0, 146, 97, 0x50000001},
            {"BorShade", 101, "Save comparison as: (filename)", 8, 35, 126, 28, 0x50000001},
            {"BorShade", 104, "", 22, 68, 97, 23, 0x50000001},
            {"BUTTON", 2, "CANCEL", 71, 73, 40, 14, 0x50010000},
        });
}

// A few rows of the other templates where a wrong default would show.
TEST(RcVarnockScript, RowsThatDependOnStylesAndEscapes)
{
    // The indexes in this test stay within the control counts that the frame test expects: at most
    // 3 of 9 here, 1 of 6 for the list, 7 of 8 for About and 8 of 9 for Compare.
    const res::DialogTemplate* restore = FindDialog("RESTOREFILESDLG");
    ASSERT_NE(restore, nullptr);
    EXPECT_STREQ(restore->controls[1].text, "WARNING!");
    // WS_BORDER, 0x00800000, on top of the 0x50000001 of a centred text.
    EXPECT_EQ(restore->controls[1].style, 0x50800001u);  // framed
    EXPECT_EQ(restore->controls[3].style, 0x50010000u);  // OK is not the default button here
    EXPECT_EQ(restore->controls[3].id, 1);

    const res::DialogTemplate* list = FindDialog("LISTFILESDLG");
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->controls[0].className, "COMBOBOX");
    // Differs from the main window's combo box by one bit, 0x200, so the two must not be taken for
    // the same style.
    EXPECT_EQ(list->controls[0].style, 0x502101C1u);
    EXPECT_STREQ(list->controls[1].text, "VIEW FILE");

    const res::DialogTemplate* about = FindDialog("ABOUTDLG");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->controls[7].id, 110);
    // The leading blanks must survive, and the \n written in the script must arrive as a real line
    // break.
    EXPECT_STREQ(about->controls[7].text,
                 " Varnock Version 1.7\n Installation watcher and file optimizer.");

    const res::DialogTemplate* compare = FindDialog("COMPAREFILESDLG");
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->controls[4].id, 600);
    EXPECT_EQ(compare->controls[5].id, 601);
    EXPECT_EQ(compare->controls[8].style, 0x50008001u);
}

TEST(RcVarnockScript, OptimizeDialogKeepsItsControlsFirstAndAddsTextWithFreshIds)
{
    const res::DialogTemplate* optimize = FindDialog("OPTIMIZE");
    ASSERT_NE(optimize, nullptr);
    // More than three means that at least one text follows the fixed controls, and it also makes
    // c[0] to c[2] below valid to read.
    ASSERT_GT(optimize->controlCount, 3u);
    const res::ControlTemplate* c = optimize->controls;
    EXPECT_EQ(c[0].id, 1);
    EXPECT_EQ(c[0].style, 0x50010001u);
    EXPECT_EQ(c[0].x, 56);
    EXPECT_EQ(c[0].y, 95);
    EXPECT_EQ(c[1].id, 101);
    // From -1 with a width of 144 the frame ends at 143, one unit beyond each side of the 142 wide
    // dialog.
    EXPECT_EQ(c[1].x, -1);
    EXPECT_EQ(c[1].cx, 144);
    EXPECT_EQ(c[2].id, 102);
    std::set<uint16_t> ids;
    for (std::size_t i = 0; i < optimize->controlCount; ++i) {
        // insert reports false for a value already in the set. Unlike in the main window, where
        // decorations share ids, a repeated id is an error in this dialog.
        EXPECT_TRUE(ids.insert(optimize->controls[i].id).second)
            << "id " << optimize->controls[i].id << " twice";
        if (i >= 3) {
            EXPECT_STREQ(optimize->controls[i].className, "BorStatic");
            // The button's top edge is at 95, so this keeps a gap of more than 5 units. A text at
            // 80 with height 9 ends at 89 and passes; with height 10 it fails.
            EXPECT_LT(optimize->controls[i].y + optimize->controls[i].cy, 90)
                << "text must stand above the button";
        }
    }
}

// Reads a 16-bit number stored low byte first. Going byte by byte makes it independent of
// alignment and of the machine's byte order: 0x28, 0x00 gives 40.
uint16_t Word(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
// The low word comes first. The high word is widened to uint32_t before the shift, since as a
// promoted int a value of 0x8000 or more would overflow its sign bit.
uint32_t Dword(const uint8_t* p)
{
    return Word(p) | static_cast<uint32_t>(Word(p + 2)) << 16;
}

TEST(RcVarnockScript, IconsAre32By32SixteenColourIcoFiles)
{
    const res::ResourceTable* table = ModuleResources();
    ASSERT_EQ(table->iconCount, 2u);
    EXPECT_STREQ(table->icons[0].name, "VARNOCK");  // first, so the program file's icon
    EXPECT_STREQ(table->icons[1].name, "VARNOCKICO");
    for (std::size_t i = 0; i < table->iconCount; ++i) {
        const res::IconResource& icon = table->icons[i];
        SCOPED_TRACE(icon.name);
        // Header 40, palette of 16 four-byte colours 64, pixels at two per byte 512, mask at eight
        // per byte 128: 744 in total. Rows take 16 and 4 bytes, multiples of four already, so the
        // format adds no padding.
        constexpr std::size_t kImage = 40 + 16 * 4 + 32 * 32 / 2 + 32 * 32 / 8;
        // 6 for the file header, 16 for one directory entry and the image make 766. It is an
        // ASSERT because everything below reads at fixed offsets within that size.
        ASSERT_EQ(icon.size, 6 + 16 + kImage);
        const uint8_t* d = icon.data;
        EXPECT_EQ(Word(d), 0);      // reserved
        EXPECT_EQ(Word(d + 2), 1);  // icon
        EXPECT_EQ(Word(d + 4), 1);  // one image
        const uint8_t* entry = d + 6;
        // Width, height and number of colours take one byte each in the entry.
        EXPECT_EQ(entry[0], 32);
        EXPECT_EQ(entry[1], 32);
        EXPECT_EQ(entry[2], 16);
        // The entry must agree with the real layout: the image is 744 bytes long and starts at 22,
        // right after the header and this entry.
        EXPECT_EQ(Dword(entry + 8), kImage);
        EXPECT_EQ(Dword(entry + 12), 22u);
        const uint8_t* header = d + 22;
        EXPECT_EQ(Dword(header), 40u);      // BITMAPINFOHEADER
        EXPECT_EQ(Dword(header + 4), 32u);  // width
        EXPECT_EQ(Dword(header + 8), 64u);  // colour bitmap and mask
        EXPECT_EQ(Word(header + 12), 1);    // planes
        EXPECT_EQ(Word(header + 14), 4);    // bits per pixel
        EXPECT_EQ(Dword(header + 16), 0u);  // uncompressed
        // A picture, not a blank: both transparent and opaque pixels, several colours.
        const uint8_t* pixels = header + 40 + 64;
        // The mask follows the 512 bytes of colour pixels.
        const uint8_t* mask = pixels + 512;
        std::set<int> colours;
        // A byte holds two pixels, one in each half: 0x3F counts as colours 3 and 15.
        for (int b = 0; b < 512; ++b) {
            colours.insert(pixels[b] >> 4);
            colours.insert(pixels[b] & 15);
        }
        EXPECT_GE(colours.size(), 5u);
        int transparent = 0;
        // A set bit in the mask is a transparent pixel. 128 bytes of 8 bits cover the 1024 pixels,
        // so the two limits below rule out both a fully opaque and a fully transparent icon.
        for (int b = 0; b < 128; ++b)
            transparent += __builtin_popcount(mask[b]);
        EXPECT_GT(transparent, 0);
        EXPECT_LT(transparent, 32 * 32);
    }
}

}  // namespace
