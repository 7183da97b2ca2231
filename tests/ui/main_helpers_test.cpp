// The main window's helpers: window positions, group captions, pictures, grid layouts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include "base/IniFile.h"
#include "base/ProgramPaths.h"
#include "support/TempDir.h"
#include "ui/FormPosition.h"
#include "ui/GroupCaptions.h"
#include "ui/Icons.h"
#include "ui/Main.h"
#include "ui/MainPages.h"
#include "ui/Theme.h"

namespace {

class TPortableFolder : public ::testing::Test {
protected:
  void SetUp() override { qputenv(TProgramPaths::HomeVariable, m_Home.Path().toLocal8Bit()); }
  // The variable is removed, not set back to any earlier value, so no later test inherits this
  // test's folder.
  void TearDown() override { qunsetenv(TProgramPaths::HomeVariable); }

  // Values by "Section/Key".
  void CreateSettingsFile(const QList<std::pair<QString, QVariant>>& _Values) {
    // Each "Section/Key" is split at its first slash, so "Win/Top" goes to section "Win", key
    // "Top". Because these ASSERTs sit in a void helper, a failure leaves only the helper and the
    // calling test goes on. The UI/Skin line is written before the caller's values.
    TIniFile l_Ini(TProgramPaths::SettingsFile());
    ASSERT_TRUE(l_Ini.WriteString(QStringLiteral("UI"), QStringLiteral("Skin"), QStringLiteral("VS2010")));
    // section(1) keeps everything after the first slash, so a key with further slashes keeps them.
    // QVariant::toString turns the integers into their decimal text, for example 1 into "1".
    for (const auto& [l_Key, l_Value] : _Values)
      ASSERT_TRUE(l_Ini.WriteString(l_Key.section('/', 0, 0), l_Key.section('/', 1), l_Value.toString()));
    ASSERT_TRUE(l_Ini.UpdateFile());
  }

  // The home directory for one test. It is a member, so it exists before SetUp reads its path.
  TTempDir m_Home;
};

using TFormPositionTest = TPortableFolder;

// Each case stores a width or height that is zero or negative, together with a position and
// Maximized=1. The window must keep its own 400x300 size, sit centred on its screen's free area
// and not be maximised. So one bad dimension discards the whole stored record, Maximized included.
// The third case shows a negative value counts the same as zero.
TEST_F(TFormPositionTest, StoredWidthOrHeightOfZeroCentresAndIgnoresThePosition) {
  struct TCase {
    int Width;
    int Height;
  };
  for (const TCase l_Case : {TCase{0, 500}, TCase{700, 0}, TCase{-5, 500}}) {
    // The same settings file is rewritten on every pass, and a fresh widget is made for each case,
    // so no result carries over.
    CreateSettingsFile({{"Win/Top", 7}, {"Win/Left", 9}, {"Win/Width", l_Case.Width}, {"Win/Height", l_Case.Height},
                        {"Win/Maximized", 1}});
    QWidget l_Window;
    l_Window.resize(400, 300);
    LoadFormPosition(&l_Window, QStringLiteral("Win"));
    EXPECT_EQ(l_Window.size(), QSize(400, 300));
    // The case is streamed into the failure message, so a failure names the width and height that
    // broke it.
    EXPECT_EQ(l_Window.geometry().center(), l_Window.screen()->availableGeometry().center())
        << l_Case.Width << "x" << l_Case.Height;
    EXPECT_FALSE(l_Window.windowState() & Qt::WindowMaximized);
  }
}

// Width=0 makes the stored bounds unusable. Since l_Help is a Qt::Dialog child of l_Owner, the
// fallback centres it on the owner, not on the screen. The owner's centre is ((100+899)/2,
// (120+719)/2) = (499, 419). For that centre a 200x100 dialog lands at 400,370, because
// QRect::center gives x+99, y+49.
TEST_F(TFormPositionTest, ADialogIsCentredOnItsOwnerWindow) {
  CreateSettingsFile({{"HelpWindow/Width", 0}});
  QWidget l_Owner;
  l_Owner.setGeometry(100, 120, 800, 600);
  QWidget l_Help(&l_Owner, Qt::Dialog);
  l_Help.resize(200, 100);
  LoadFormPosition(&l_Help, QStringLiteral("HelpWindow"));
  EXPECT_EQ(l_Help.geometry().center(), l_Owner.geometry().center());
}

// With no settings file, loading leaves the geometry as it was. Saving, even with the third
// argument true, creates no file.
TEST_F(TFormPositionTest, NothingHappensWithoutASettingsFile) {
  QWidget l_Window;
  l_Window.setGeometry(11, 12, 300, 200);
  LoadFormPosition(&l_Window, QStringLiteral("MainWindow"));
  EXPECT_EQ(l_Window.geometry(), QRect(11, 12, 300, 200));
  SaveFormPosition(&l_Window, QStringLiteral("MainWindow"), true);
  EXPECT_FALSE(QFileInfo::exists(TProgramPaths::SettingsFile()));
}

// With the third argument false nothing is written. With true, Left and Top come from the
// geometry's x and y (21 and 22), and Maximized is written as "0" for a normal window. The
// unrelated Connection section survives the rewrite.
TEST_F(TFormPositionTest, SavesOnlyOnceLoadedAndKeepsOtherSections) {
  CreateSettingsFile({{"Connection/Address", "relay.example"}});
  QWidget l_Window;
  l_Window.setGeometry(21, 22, 320, 240);
  SaveFormPosition(&l_Window, QStringLiteral("MainWindow"), false);
  // ValueExists asks only whether the key is there, so a written empty value would also fail this
  // check.
  EXPECT_FALSE(TIniFile(TProgramPaths::SettingsFile()).ValueExists(QStringLiteral("MainWindow"), QStringLiteral("Top")));

  SaveFormPosition(&l_Window, QStringLiteral("MainWindow"), true);
  const TIniFile l_Ini(TProgramPaths::SettingsFile());
  const QString l_Section = QStringLiteral("MainWindow");
  EXPECT_EQ(l_Ini.ReadInteger(l_Section, QStringLiteral("Top"), -1), 22);
  EXPECT_EQ(l_Ini.ReadInteger(l_Section, QStringLiteral("Left"), -1), 21);
  EXPECT_EQ(l_Ini.ReadInteger(l_Section, QStringLiteral("Width"), -1), 320);
  EXPECT_EQ(l_Ini.ReadInteger(l_Section, QStringLiteral("Height"), -1), 240);
  // Maximized is read as a string to pin its exact text "0", not just its value as a number.
  EXPECT_EQ(l_Ini.ReadString(l_Section, QStringLiteral("Maximized"), QString()), QStringLiteral("0"));
  EXPECT_EQ(l_Ini.ReadString(QStringLiteral("Connection"), QStringLiteral("Address"), QString()),
            QStringLiteral("relay.example"));
}

// The file is written as raw bytes: a comment line, CRLF endings, and Height placed before Width.
// After the save the bytes must match the original with only the five numbers changed. So the
// writer keeps comments, line endings, key order and the other section.
TEST_F(TFormPositionTest, StoringChangesOnlyTheWindowsLines) {
  const QByteArray l_Before =
      "; kept by hand\r\n[MainWindow]\r\nTop=1\r\nLeft=2\r\nHeight=3\r\nWidth=4\r\nMaximized=1\r\n"
      "[Backup]\r\nPath=D:\\Varnok\\Backups\r\n";
  // The same QFile is closed after writing and reopened later to read the result back.
  QFile l_File(TProgramPaths::SettingsFile());
  ASSERT_TRUE(l_File.open(QIODevice::WriteOnly));
  ASSERT_EQ(l_File.write(l_Before), l_Before.size());
  l_File.close();
  QWidget l_Window;
  l_Window.setGeometry(21, 22, 320, 240);
  SaveFormPosition(&l_Window, QStringLiteral("MainWindow"), true);
  ASSERT_TRUE(l_File.open(QIODevice::ReadOnly));
  EXPECT_EQ(l_File.readAll(),
            "; kept by hand\r\n[MainWindow]\r\nTop=22\r\nLeft=21\r\nHeight=240\r\nWidth=320\r\nMaximized=0\r\n"
            "[Backup]\r\nPath=D:\\Varnok\\Backups\r\n");
}

// Bounds no screen could show are brought onto the screen, no larger than it.
TEST_F(TFormPositionTest, RestoredBoundsLieWhollyOnTheScreen) {
  // Every expected rectangle is built from the primary screen's free area, so the cases hold on
  // any display size. A new window with no parent is assumed to land on that screen.
  const QRect l_Area = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    int Left, Top, Width, Height;
    QRect Expected;
  } l_Cases[] = {
      {l_Area.left() + 5, l_Area.top() + 6, 300, 200, QRect(l_Area.left() + 5, l_Area.top() + 6, 300, 200)},
      {10, 10, 100000, 100000, l_Area},
      {l_Area.right() + 5000, l_Area.bottom() + 5000, 300, 200,
       QRect(l_Area.right() - 299, l_Area.bottom() - 199, 300, 200)},
      {-100000, -2000000000, 300, 200, QRect(l_Area.left(), l_Area.top(), 300, 200)},
      {2000000000, l_Area.top() + 5, 2000000000, 100, QRect(l_Area.left(), l_Area.top() + 5, l_Area.width(), 100)},
  };
  // Case by case: a fitting rectangle stays as it is, and 100000x100000 shrinks to the whole area.
  // A position 5000 beyond the bottom-right is pulled back so right() equals the area's right(),
  // since left = right-299 with width 300. Huge negative coordinates clamp to the area's top-left.
  // Left 2000000000 plus width 2000000000 exceeds the int range, yet the result must still be the
  // area's left and full width.
  for (const auto& l_Case : l_Cases) {
    CreateSettingsFile({{"Win/Top", l_Case.Top}, {"Win/Left", l_Case.Left}, {"Win/Width", l_Case.Width},
                        {"Win/Height", l_Case.Height}, {"Win/Maximized", 0}});
    QWidget l_Window;
    LoadFormPosition(&l_Window, QStringLiteral("Win"));
    EXPECT_EQ(l_Window.geometry(), l_Case.Expected) << l_Case.Left << "," << l_Case.Top << " " << l_Case.Width << "x"
                                                    << l_Case.Height;
  }
}

// FramedCaption adds one blank only on a side that lacks it, so " Modul" and "Modul " both become
// " Modul ". Empty input stays empty and a single blank stays a single blank. Non-ASCII text is
// framed like any other.
TEST(TGroupCaptionsTest, FramedCaption) {
  const std::pair<QString, QString> l_Cases[] = {
      {"", ""}, {"Modul", " Modul "}, {" Modul", " Modul "}, {"Modul ", " Modul "},
      {" Modul ", " Modul "}, {" ", " "}, {"QR kód", " QR kód "}};
  for (const auto& [l_In, l_Out] : l_Cases) EXPECT_EQ(FramedCaption(l_In), l_Out) << "'" << l_In.toStdString() << "'";
}

// FixTheGroupsCaptions must reach groups at every depth: inside a plain widget, inside another
// group, and inside a plain holder within that group. A group with an empty title keeps it empty.
TEST(TGroupCaptionsTest, EveryGroupAtEveryDepthIsFramedEmptyOnesStayEmpty) {
  QWidget l_Window;
  // Every widget made with a parent is owned by l_Window and deleted with it, so the raw pointers
  // need no cleanup.
  auto* l_Plain = new QWidget(&l_Window);  // groups may sit in plain containers
  auto* l_Outer = new QGroupBox(QStringLiteral("Hálózat"), l_Plain);
  auto* l_Inner = new QGroupBox(QStringLiteral("Bemenetek "), l_Outer);
  auto* l_Holder = new QWidget(l_Inner);
  auto* l_Deepest = new QGroupBox(QStringLiteral(" Kimenetek"), l_Holder);
  auto* l_Empty = new QGroupBox(QString(), &l_Window);
  FixTheGroupsCaptions(&l_Window);
  EXPECT_EQ(l_Outer->title(), QStringLiteral(" Hálózat "));
  EXPECT_EQ(l_Inner->title(), QStringLiteral(" Bemenetek "));
  EXPECT_EQ(l_Deepest->title(), QStringLiteral(" Kimenetek "));
  EXPECT_EQ(l_Empty->title(), QString());

  // Running it again on framed captions must change nothing, which FramedCaption's
  // one-blank-per-side rule allows.
  FixTheGroupsCaptions(&l_Window);
  EXPECT_EQ(l_Outer->title(), QStringLiteral(" Hálózat ")) << "framing twice adds nothing";
}

// Starting at l_Left, only that group and its descendants are framed. The sibling l_Right, a child
// of the same window, keeps "Jobb".
TEST(TGroupCaptionsTest, RecursiveFixLeavesGroupsOutsideAlone) {
  QWidget l_Window;
  auto* l_Left = new QGroupBox(QStringLiteral("Bal"), &l_Window);
  auto* l_LeftInner = new QGroupBox(QStringLiteral("Belső"), l_Left);
  auto* l_Right = new QGroupBox(QStringLiteral("Jobb"), &l_Window);
  FixTheGroupCaptionsRecursive(l_Left);
  EXPECT_EQ(l_Left->title(), QStringLiteral(" Bal "));
  EXPECT_EQ(l_LeftInner->title(), QStringLiteral(" Belső "));
  EXPECT_EQ(l_Right->title(), QStringLiteral("Jobb"));
}

using TIconsTest = TPortableFolder;

TEST_F(TIconsTest, EverySlotHasABuiltInPicture) {
  TIcons l_Icons;
  // These counts are ASSERTed, so the loops below never index a name list shorter than its enum
  // count. A slot added without a name stops the test here.
  ASSERT_EQ(TIcons::ButtonNames().size(), biButtonCount);
  ASSERT_EQ(TIcons::TabNames().size(), tiTabCount);
  ASSERT_EQ(TIcons::StatusNames().size(), siStatusCount);
  for (int l_Slot = 0; l_Slot < biButtonCount; ++l_Slot)
    EXPECT_FALSE(l_Icons.Button(l_Slot).pixmap(40, 40).isNull()) << TIcons::ButtonNames()[l_Slot].toStdString();
  for (int l_Slot = 0; l_Slot < tiTabCount; ++l_Slot) EXPECT_FALSE(l_Icons.Tab(l_Slot).pixmap(24, 24).isNull());
  for (int l_Slot = 0; l_Slot < siStatusCount; ++l_Slot) EXPECT_FALSE(l_Icons.Status(l_Slot).pixmap(24, 24).isNull());
  EXPECT_EQ(l_Icons.Splash().size(), QSize(500, 445));
  EXPECT_FALSE(l_Icons.Logo().isNull());
  // An index one past the last button yields a null icon rather than some other slot's picture.
  EXPECT_TRUE(l_Icons.Button(biButtonCount).isNull());
}

TEST_F(TIconsTest, PictureFilesReplaceTheirSlotsOnlyAndBrokenFilesAreSkipped) {
  const QString l_Resources = TProgramPaths::ResourcesFolder();
  // One folder is made per picture kind under the resources folder. Only the saves below are
  // checked.
  for (const char* l_Folder : {"Buttons", "Tabs", "Statuses", "Logos"}) QDir().mkpath(l_Resources + "/" + l_Folder);
  QImage l_Red(16, 16, QImage::Format_RGB32);
  l_Red.fill(Qt::red);
  ASSERT_TRUE(l_Red.save(l_Resources + "/Tabs/Users.png"));
  ASSERT_TRUE(l_Red.save(l_Resources + "/Buttons/SIM.png"));
  ASSERT_TRUE(l_Red.save(l_Resources + "/Statuses/InternetGreen.png"));
  ASSERT_TRUE(l_Red.save(l_Resources + "/Logos/Main.png"));
  // Read.png exists but holds text, so it cannot be decoded as a picture.
  QFile l_Broken(l_Resources + "/Buttons/Read.png");
  ASSERT_TRUE(l_Broken.open(QIODevice::WriteOnly));
  l_Broken.write("not a picture");
  l_Broken.close();

  TIcons l_Icons;
  // biRead's built-in image is captured before loading, so it can be compared with the result
  // afterwards.
  const QImage l_BuiltInRead = l_Icons.Button(biRead).pixmap(16, 16).toImage();
  // LoadFiles counts only the slots it replaced: the four red files. The broken Read.png is
  // neither counted nor applied.
  EXPECT_EQ(l_Icons.LoadFiles(l_Resources), 4);
  // The centre pixel (8,8) of a 16x16 render tells a replaced red picture from a built-in one.
  const auto l_IsRed = [](const QIcon& _Icon) { return _Icon.pixmap(16, 16).toImage().pixelColor(8, 8) == QColor(Qt::red); };
  EXPECT_TRUE(l_IsRed(l_Icons.Tab(tiUsers)));
  EXPECT_TRUE(l_IsRed(l_Icons.Button(biSIM)));
  EXPECT_TRUE(l_IsRed(l_Icons.Status(siInternetGreen)));
  // Slots with no file of their own (tiHolidays, siInternetGrey) must keep their built-in
  // pictures.
  EXPECT_FALSE(l_IsRed(l_Icons.Tab(tiHolidays)));
  EXPECT_FALSE(l_IsRed(l_Icons.Status(siInternetGrey)));
  // A file in Logos replaces the logo, and the logo takes that file's 16x16 size.
  EXPECT_EQ(l_Icons.Logo().size(), QSize(16, 16));
  EXPECT_EQ(l_Icons.Button(biRead).pixmap(16, 16).toImage(), l_BuiltInRead);
}

// A FIFO standing for a picture would hold up the start; the built-in picture stays.
TEST_F(TIconsTest, PictureFifosAreSkipped) {
  const QString l_Resources = TProgramPaths::ResourcesFolder();
  for (const char* l_File : {"Logos/Splash.png", "Buttons/Write.png", "Images/Error.png"}) {
    // The folder is taken from each file's own path, so Logos, Buttons and Images are all created.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(l_Resources + "/" + l_File).absolutePath()));
    // mkfifo returns 0 on success. QFile::encodeName converts the path to the file system's
    // encoding. Opening a FIFO for reading blocks until some writer opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(l_Resources + "/" + l_File).constData(), 0600), 0) << l_File;
  }
  TIcons l_Icons;
  // Neither the splash nor any slot may be taken from a FIFO. The splash keeps its built-in
  // 500x445 size and LoadFiles replaces nothing.
  EXPECT_FALSE(l_Icons.LoadSplash(l_Resources));
  EXPECT_EQ(l_Icons.LoadFiles(l_Resources), 0);
  EXPECT_EQ(l_Icons.Splash().size(), QSize(500, 445));
  QWidget l_Owner;
  // Images/Error.png is a FIFO, so the picture must come from the fallback given here: the style's
  // standard critical-message icon at size 32.
  EXPECT_FALSE(ResourcePicture(&l_Owner, QStringLiteral("Images/Error.png"), QStyle::SP_MessageBoxCritical, 32).isNull());
}

TEST(TThemeTest, OurPalettesFirstThenEveryQtStyleOnce) {
  // Names of the form "VS2010" and "Dark" come first, then the Qt style keys.
  const QStringList l_Names = TTheme::ThemeNames();
  ASSERT_GE(l_Names.size(), 3);
  EXPECT_EQ(l_Names[0], QStringLiteral("VS2010"));
  EXPECT_EQ(l_Names[1], QStringLiteral("Dark"));
  // Requiring exactly one match for each style key catches both a missing style and a duplicate.
  for (const QString& l_Style : QStyleFactory::keys()) EXPECT_EQ(l_Names.count(l_Style), 1) << l_Style.toStdString();
  // An unknown name falls back to "VS2010", and Apply returns the name it actually used.
  EXPECT_EQ(TTheme::Apply(QStringLiteral("no such theme")), QStringLiteral("VS2010"));
  // Apply also sets the application-wide palette. That global state outlasts this test.
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), TTheme::Palette(QStringLiteral("VS2010")).color(QPalette::Window));
  EXPECT_NE(TTheme::Palette(QStringLiteral("Dark")).color(QPalette::Base),
            TTheme::Palette(QStringLiteral("VS2010")).color(QPalette::Base));
}

// The marks of "Ü", "Ő" and "Ű" reach above the font's ascent; a group caption shows
// them whole in both of our themes.
TEST(TThemeTest, GroupCaptionsKeepTheMarksAboveAccentedCapitals) {
  // Both of the program's own themes are checked, one after the other.
  for (const char* l_Theme : {TTheme::DefaultTheme, TTheme::DarkTheme}) {
    TTheme::Apply(QString::fromLatin1(l_Theme));
    QGroupBox l_Box(QStringLiteral(" Üzemidő "));
    auto* l_Layout = new QVBoxLayout(&l_Box);
    l_Layout->addWidget(new QWidget(&l_Box));
    l_Box.resize(200, 80);
    // grab renders the box into a pixmap without showing it on screen. Its pixels are scanned
    // below.
    const QImage l_Picture = l_Box.grab().toImage();
    // An option is filled as the style would fill it for this box, so that subControlRect reports
    // where the style places the caption.
    QStyleOptionGroupBox l_Option;
    l_Option.initFrom(&l_Box);
    l_Option.text = l_Box.title();
    l_Option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect l_Caption = l_Box.style()->subControlRect(QStyle::CC_GroupBox, &l_Option, QStyle::SC_GroupBoxLabel, &l_Box);
    const QFontMetrics l_Metrics(l_Box.font());
    // Drawn from the top of the caption's box: the baseline lies one ascent below it.
    const int l_MarkTop = l_Caption.top() + l_Metrics.ascent() + l_Metrics.tightBoundingRect(QStringLiteral("Ü")).top();
    ASSERT_GE(l_MarkTop, 0) << l_Theme << ": the marks stand above the box itself";
    // The top-right pixel is taken as the background, on the assumption that neither the caption
    // nor its frame reaches it.
    const QColor l_Background = l_Picture.pixelColor(l_Picture.width() - 1, 0);
    int l_TopInk = -1;
    // Rows are scanned from the top down to the caption's bottom, within the caption's columns.
    // The first pixel whose lightness differs from the background by more than 40 marks the top
    // ink row. break leaves only the inner loop; the outer condition then ends the scan.
    for (int l_Row = 0; l_Row < l_Caption.bottom() && l_TopInk < 0; ++l_Row)
      for (int l_Column = l_Caption.left(); l_Column <= l_Caption.right(); ++l_Column) {
        const QColor l_Pixel = l_Picture.pixelColor(l_Column, l_Row);
        if (qAbs(l_Pixel.lightness() - l_Background.lightness()) > 40) {
          l_TopInk = l_Row;
          break;
        }
      }
    // One row of slack is allowed. Ink starting lower than the computed mark row means the top of
    // the marks was not drawn.
    EXPECT_LE(l_TopInk, l_MarkTop + 1) << l_Theme << ": the marks above the capital are cut off";
  }
  // The default theme is put back so that later tests do not run under the Dark palette.
  TTheme::Apply(QString::fromLatin1(TTheme::DefaultTheme));
}

using TGridSettingsTest = TPortableFolder;

TEST_F(TGridSettingsTest, LayoutsOfNamedGridViewsGoToOneFilePerView) {
  TfrmMain l_Main;
  QStandardItemModel l_Model(2, 4);
  // The users page's own grid, over a stand-in model; the schema grid goes unnamed.
  auto* l_Grid = l_Main.findChild<QTableView*>(QStringLiteral("gtvUser"));
  ASSERT_NE(l_Grid, nullptr);
  l_Grid->setModel(&l_Model);
  // The schema grid is renamed only if it is found. With an empty name, SaveGridSettings must
  // write no file for it.
  if (auto* l_Shemas = l_Main.findChild<QTableView*>(QStringLiteral("gtvShemas"))) l_Shemas->setObjectName(QString());
  // Section 2 is widened to 177 and logical column 0 is moved to visual position 3. These are the
  // changes the layout file must carry.
  l_Grid->horizontalHeader()->resizeSection(2, 177);
  l_Grid->horizontalHeader()->moveSection(0, 3);

  l_Main.SaveGridSettings();
  EXPECT_TRUE(QFileInfo::exists(TProgramPaths::GridSettingsFolder() + QStringLiteral("/gtvUser.ini")));
  EXPECT_FALSE(QFileInfo::exists(TProgramPaths::GridSettingsFolder() + QStringLiteral("/gtvShemas.ini")))
      << "a view that does not exist stores nothing";

  // Both changes are undone before loading, so the checks below pass only if LoadGridSettings
  // restores them from gtvUser.ini.
  l_Grid->horizontalHeader()->resizeSection(2, 50);
  l_Grid->horizontalHeader()->moveSection(3, 0);
  l_Main.LoadGridSettings();
  EXPECT_EQ(l_Grid->horizontalHeader()->sectionSize(2), 177);
  EXPECT_EQ(l_Grid->horizontalHeader()->visualIndex(0), 3);
}

// A FIFO must not hold up the start; a damaged layout file of our own is replaced.
TEST_F(TGridSettingsTest, AFifoIsPassedOverAndADamagedFileReplaced) {
  TfrmMain l_Main;
  QStandardItemModel l_Model(2, 4);
  for (const char* l_Name : {"gtvUser", "gtvShemas"}) {
    // Two further grids with the looked-up names are placed on the users page, each with column 1
    // at width 66. This gives the save something to write for both names.
    auto* l_Grid = new QTableView(l_Main.Pages()->widget(mpUsers));
    l_Grid->setObjectName(QString::fromLatin1(l_Name));
    l_Grid->setModel(&l_Model);
    l_Grid->horizontalHeader()->resizeSection(1, 66);
  }
  const QString l_Folder = TProgramPaths::GridSettingsFolder();
  ASSERT_TRUE(QDir().mkpath(l_Folder));
  // gtvUser.ini is a FIFO, which would block anything that opened it for reading.
  ASSERT_EQ(::mkfifo(QFile::encodeName(l_Folder + QStringLiteral("/gtvUser.ini")).constData(), 0600), 0);
  QFile l_Damaged(l_Folder + QStringLiteral("/gtvShemas.ini"));
  ASSERT_TRUE(l_Damaged.open(QIODevice::WriteOnly));
  // The length is given explicitly because the bytes contain a zero. A QByteArray built from a
  // plain char pointer would stop at that zero.
  ASSERT_EQ(l_Damaged.write(QByteArray("\xff\xfe\0\x01", 4)), 4);
  l_Damaged.close();

  // Loading must pass over both files without hanging. The save that follows must rewrite the
  // damaged file so that it loads with ilOk and holds a non-empty Layout/Header. The FIFO is left
  // in place, so that path is still no regular file.
  l_Main.LoadGridSettings();
  l_Main.SaveGridSettings();
  const TIniFile l_Replaced(l_Damaged.fileName());
  ASSERT_EQ(l_Replaced.LoadResult(), ilOk);
  EXPECT_FALSE(l_Replaced.ReadString(QStringLiteral("Layout"), QStringLiteral("Header"), QString()).isEmpty());
  EXPECT_FALSE(QFileInfo(l_Folder + QStringLiteral("/gtvUser.ini")).isFile());
}

}  // namespace
