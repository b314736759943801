#pragma once
// The icon source of each file manager that draws a Linux desktop, and the system source that picks
// one by the WM_CLASS of the desktop-type window on each screen:
//   caja        accessibility tree (role "icon", exact extents); without it, GIO metadata
//               "caja-icon-position" and caja's desktop-metadata file (Computer, Home, Trash)
//   nemo        GIO metadata "nemo-icon-position" and "monitor"
//   pcmanfm     accessibility tree (role "unknown"), centred on the item's image
//   pcmanfm-qt  accessibility tree (role "list item")
//   xfdesktop   its saved icon grid
// No desktop-type window, or one of another program: no icons, not trusted.

#include "platform/AccessibilityTree.h"
#include "platform/FileMetadata.h"
#include "scenes/DesktopIconSource.h"

#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace nb {

// Image size of a desktop icon at the file managers' default zoom: positions stored as an image's
// top-left are shifted by half of it.
constexpr int defaultDesktopIconPixels = 48;

// The file manager a desktop window belongs to, by its WM_CLASS ("Caja", "nemo-desktop", …);
// empty when it is none of those above.
QString fileManagerOfWindowClass(const QString& instance, const QString& className);

// Reads from an accessibility tree (root-window points). `trusted` when the application is
// registered on the bus.
DesktopIconReading cajaIconsFromTree(atspi::Tree& tree);
DesktopIconReading pcmanfmIconsFromTree(atspi::Tree& tree);
DesktopIconReading pcmanfmQtIconsFromTree(atspi::Tree& tree);

// The Desktop folder's visible entries placed by their GIO metadata; entries without a position
// are left out. `monitors` (root geometries in the toolkit's monitor order) place nemo's
// monitor-relative positions.
std::vector<DesktopIcon> cajaIconsFromFiles(const QString& desktopFolder, const FileMetadata& metadata,
                                            const QString& cajaDesktopMetadataFile);
std::vector<DesktopIcon> nemoIconsFromFiles(const QString& desktopFolder, const FileMetadata& metadata,
                                            const std::vector<QRect>& monitors);

// Where xfdesktop draws its icons: a grid of square slots over its work area (the desktop's work
// area, root coordinates, less 8 pixels on every side), each slot 1.9 icons wide plus 6 pixels of
// padding on either side, the image at the top of its slot, centred across it. What is left below
// the last whole row (right of the last column), less 8 pixels at each end, is shared out between
// the rows (columns) in whole pixels, and the rest split evenly above the first and below the last.
struct XfdesktopGrid {
    QRect workArea;  // the desktop's, as the window manager sets it
    int iconPixels = defaultDesktopIconPixels;
    // The centre of the icon image in a slot, root coordinates.
    QPointF imageCentre(int row, int col) const;
    // xfdesktop's own area: the work area less its margin.
    QRect area() const;
};

// xfdesktop's saved grid ("[path]" groups with "row" and "col"): the image centres of its slots.
std::vector<DesktopIcon> xfdesktopIconsFromGrid(const QString& gridFile, const XfdesktopGrid& grid);
// Its grid file for the grid's area: icons.screen0-<width>x<height>.rc in its config folder.
QString xfdesktopGridFile(const QString& configHome, const XfdesktopGrid& grid);
// The icon size set in a saved file of xfconf's "xfce4-desktop" channel; none when it sets none.
std::optional<int> xfdesktopIconPixels(const QString& channelFile);

// The system's source: every read looks for the desktop windows, picks a source per screen and reads
// each distinct one once.
std::unique_ptr<DesktopIconSource> systemDesktopIconSource();

}  // namespace nb
