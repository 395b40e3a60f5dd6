/*
 * Tests how a TextFontFamily maps to a raw name, to an ordered list of face names and to a QFont,
 * using a fake catalogue that records which faces were asked for. A lookup walks the family's face
 * names in order and stops at the first installed face. With none installed, it takes the
 * catalogue's metric twin for the family, and failing that, the catalogue's system family. The
 * system and rounded families skip face lookup altogether.
 */
#include "editor/model/TextFontFamily.h"

#include "support/FakeFontCatalogue.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace glimplet {

TEST(TextFontFamily, HasNineteenFamiliesWithTheirFaceNames)
{
    QStringList raws;
    // Raw names follow allCases order, so adding or reordering a case changes this expected list.
    for (TextFontFamily family : allCases<TextFontFamily>())
        raws.append(toRaw(family));
    EXPECT_EQ(raws,
        (QStringList { "System", "Rounded", "Helvetica Neue", "Arial", "Arial Hebrew", "Times New Roman",
            "Georgia", "Verdana", "Tahoma", "Courier", "Menlo", "Palatino", "Raanana", "Baghdad", "Damascus",
            "Corsiva Hebrew", "New Peninim MT", "Didot", "Futura" }));
    // system and rounded carry no face names, which matches their fonts never querying the
    // catalogue.
    EXPECT_TRUE(faceNames(TextFontFamily::system).isEmpty());
    EXPECT_TRUE(faceNames(TextFontFamily::rounded).isEmpty());
    EXPECT_EQ(faceNames(TextFontFamily::timesNewRoman),
        (QStringList { "TimesNewRomanPS-BoldMT", "Times New Roman Bold", "TimesNewRomanPSMT" }));
    EXPECT_EQ(faceNames(TextFontFamily::damascus), (QStringList { "DamascusBold", "Damascus" }));
}

TEST(TextFontFamily, FirstInstalledFaceWinsThenTheMetricTwinThenTheSystemFont)
{
    FakeFontCatalogue catalogue;
    catalogue.installFace("Futura-Medium", "Futura Medium Family");
    catalogue.installFace("Futura", "Futura Plain Family");
    // The lookup stops at the first installed face it reaches, so the second installed face is
    // never asked for. The requested size and weight are set on the result whichever face wins.
    const QFont futura = font(TextFontFamily::futura, 30, QFont::Bold, catalogue);
    EXPECT_EQ(futura.family(), "Futura Medium Family");
    EXPECT_EQ(futura.pointSizeF(), 30);
    EXPECT_EQ(futura.weight(), QFont::Bold);
    EXPECT_EQ(catalogue.askedFaces(), (QStringList { "Futura-Bold", "Futura Bold", "Futura-Medium" }));

    FakeFontCatalogue empty;
    EXPECT_EQ(font(TextFontFamily::futura, 12, QFont::Bold, empty).family(), "Fake System");
    EXPECT_EQ(font(TextFontFamily::baghdad, 12, QFont::Bold, empty).family(), "Fake System");
    // The empty catalogue records every face of both lookups. Skipping the first family's four
    // faces leaves only the second family's one, so each lookup tries all of its faces before
    // falling back.
    EXPECT_EQ(empty.askedFaces().mid(4), (QStringList { "Baghdad" }));

    FakeFontCatalogue twins;
    twins.setMetricTwin("Palatino", "P052");
    twins.installFace("Arial", "Arial");
    // No face of this family is installed, so the metric twin registered for it supplies the
    // family name.
    EXPECT_EQ(font(TextFontFamily::palatino, 12, QFont::Normal, twins).family(), "P052");
    EXPECT_EQ(font(TextFontFamily::arial, 12, QFont::Normal, twins).family(), "Arial");
}

TEST(TextFontFamily, SystemAndRoundedUseTheDesktopFont)
{
    FakeFontCatalogue catalogue;
    EXPECT_EQ(font(TextFontFamily::system, 14, QFont::Bold, catalogue).family(), "Fake System");
    EXPECT_EQ(font(TextFontFamily::rounded, 14, QFont::Bold, catalogue).family(), "Fake System");
    catalogue.setRoundedFamily("Nunito");
    const QFont rounded = font(TextFontFamily::rounded, 14, QFont::Bold, catalogue);
    EXPECT_EQ(rounded.family(), "Nunito");
    EXPECT_EQ(rounded.weight(), QFont::Bold);
    // Neither desktop family consulted the face list. A rounded family set on the catalogue
    // replaces the system family only for rounded, and the requested weight is kept.
    EXPECT_TRUE(catalogue.askedFaces().isEmpty());
    // The canvas never asks for less than one point; a degenerate size still yields a usable font.
    EXPECT_EQ(font(TextFontFamily::system, 0, QFont::Bold, catalogue).pointSizeF(), 1);
}

} // namespace glimplet
