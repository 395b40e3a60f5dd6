#pragma once

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace glimplet {

// One section of the outfit picker: its title and the outfit ids it lists, in order.
struct OutfitCategory {
    QString title;
    QStringList ids;
};

// A hand gesture id with the label the panel shows for it.
struct HandGestureOption {
    QString id;
    QString label;
};

// The outfit picker's four sections.
const std::vector<OutfitCategory>& outfitCatalogue();
// Every catalogue outfit, section after section (27 ids).
const QStringList& allOutfits();
// Outfits that have a detailed drawing of their own.
const QSet<QString>& referenceOutfitIDs();

QString outfitDisplayName(const QString& outfit);
// Callers pass "tuvo" for a figure without a character.
QString characterDisplayName(const QString& character);

// Fraction of the arm that the outfit's sleeve covers: 0 (none), 0.22 (short) or 0.94 (long).
double outfitSleeveCoverage(const QString& outfit);
// The outfit's base colour, opaque sRGB.
QColor outfitGarmentColor(const QString& outfit);

// Every gesture a hand can make, with its label, in the order the panel lists them.
const std::vector<HandGestureOption>& handGestureOptions();

// Name of the head image for a character and a reaction (the raw value of a PuppetEmotion).
QString headAssetName(const QString& character, const QString& reaction);

} // namespace glimplet
