#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

namespace glimplet {

// The mascot's own artwork, built into the program under ":/glimplet/TuvoMascot/". Each picture is an SVG
// drawn for this program and rasterised once, at twice its natural size so it stays sharp on 2× screens.
QString mascotImageFolder();

// The 28 names in the order they are loaded.
const QStringList& mascotImageNames();

// The picture with that name from `folder` (an .svg, else a .png); an empty image when there is none or it
// cannot be read.
QImage loadMascotImage(const QString& name, const QString& folder = mascotImageFolder());

// Every one of the 28 names, loaded once on first use; a missing file is an empty image, never a gap.
const QHash<QString, QImage>& preloadedMascotImages();

// The preloaded picture: "hand-thumbsdown" is the thumbs-up hand (drawn turned over), and a name that is
// not among the 28 gives "head-happy".
QImage mascotImage(const QString& name);

} // namespace glimplet
