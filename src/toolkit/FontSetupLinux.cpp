/*
 * Hashes into one SHA-256 digest what text measurement on Linux depends on: the Qt version, the
 * platform, the primary screen's scale and dots per inch, the loaded text and platform libraries,
 * fontconfig's files and folders, chosen environment variables and X's Xft resources. Files enter
 * by path, device, inode, size and modification time. The digest is worked out once per process,
 * and only after the application object exists.
 */
#include "toolkit/FontSetup.h"

#include <fontconfig/fontconfig.h>
#include <link.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace tkx::toolkit {
namespace {

// A file by where it is and what it is: a package upgrade or an edit gives another inode, size or
// time.
void AddFile(QCryptographicHash& hash, const char* path) {
    struct stat status {};
    hash.addData(QByteArrayView(path));
    // A file that cannot be stat'ed still adds its path and a fixed marker, so the file appearing
    // later changes the digest.
    if (::stat(path, &status) == 0) {
        // The nanoseconds of the modification time make two edits within one second differ.
        hash.addData(QByteArray::number(static_cast<qulonglong>(status.st_dev)) + ' ' +
                     QByteArray::number(static_cast<qulonglong>(status.st_ino)) + ' ' +
                     QByteArray::number(static_cast<qlonglong>(status.st_size)) + ' ' +
                     QByteArray::number(static_cast<qlonglong>(status.st_mtim.tv_sec)) + '.' +
                     QByteArray::number(static_cast<qlonglong>(status.st_mtim.tv_nsec)) + '\n');
    } else {
        hash.addData(QByteArrayView("missing\n"));
    }
}

// The libraries that lay out, shape and rasterise text, and the platform plugin.
bool Measures(const char* library) {
    static const char* const kNames[] = {
        "libQt6Core",   "libQt6Gui", "libharfbuzz",         "libfreetype", "libfontconfig",
        "libQt6XcbQpa", "libqxcb",   "libQt6WaylandClient", "libqwayland", "libqoffscreen"};
    for (const char* name : kNames) {
        // A substring match, so full paths and versioned names such as libQt6Gui.so.6 both match.
        if (std::strstr(library, name) != nullptr) return true;
    }
    return false;
}

void AddLibraries(QCryptographicHash& hash) {
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // Libraries enter in the loader's order, so the same libraries loaded in another order
            // give another digest. Returning 0 keeps the iteration going over every loaded object.
            if (info->dlpi_name != nullptr && Measures(info->dlpi_name)) {
                AddFile(*static_cast<QCryptographicHash*>(data), info->dlpi_name);
            }
            return 0;
        },
        &hash);
}

void AddStrings(QCryptographicHash& hash, FcStrList* list) {
    if (list == nullptr) return;
    while (const FcChar8* path = FcStrListNext(list)) {
        AddFile(hash, reinterpret_cast<const char*>(path));
    }
    // The list is freed here, so each caller passes a list it has just obtained and does not use
    // it afterwards.
    FcStrListDone(list);
}

// Fontconfig's configuration files and every font folder: a font installed, removed or replaced
// changes its folder's time, by which fontconfig itself knows its cache is stale.
void AddFontConfiguration(QCryptographicHash& hash) {
    hash.addData(QByteArray::number(FcGetVersion()) + '\n');
    FcConfig* config = FcConfigGetCurrent();
    AddStrings(hash, FcConfigGetConfigFiles(config));
    AddStrings(hash, FcConfigGetConfigDirs(config));
    AddStrings(hash, FcConfigGetFontDirs(config));
}

// The variables by which the toolkit and fontconfig may be told otherwise.
void AddEnvironment(QCryptographicHash& hash) {
    QStringList variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const QByteArrayView text(*entry);
        if (text.startsWith("QT_") || text.startsWith("FC_") || text.startsWith("FONTCONFIG") ||
            text.startsWith("XDG_DATA") || text.startsWith("HOME=")) {
            variables.append(QString::fromLocal8Bit(*entry));
        }
    }
    // Sorted so that the digest does not depend on the order of environ.
    variables.sort();
    hash.addData(variables.join(QLatin1Char('\n')).toUtf8());
}

// On X, the toolkit takes its hinting, antialiasing and dots per inch from the Xft resources.
void AddXResources(QCryptographicHash& hash) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Only an X connection has these resources, so on any other platform nothing is added here.
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    static constexpr char kName[] = "RESOURCE_MANAGER";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    // Replies from xcb are malloc'd and released with free; the atom is freed here even when only
    // the screen is missing.
    if (atom == nullptr || screen == nullptr) {
        std::free(atom);
        return;
    }
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_STRING, 0, 1 << 20),
        nullptr);
    std::free(atom);
    if (property == nullptr) return;
    const QByteArray resources(static_cast<const char*>(xcb_get_property_value(property)),
                               xcb_get_property_value_length(property));
    std::free(property);
    // Only Xft. lines are hashed, in the order the string holds them.
    for (const QByteArray& line : resources.split('\n')) {
        if (line.startsWith("Xft.")) hash.addData(line + '\n');
    }
}

}  // namespace

QByteArray FontSetupFingerprint() {
    static const QByteArray fingerprint = [] {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(QByteArrayView(qVersion()));
        hash.addData(QGuiApplication::platformName().toUtf8());
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Seventeen significant digits keep each double exact, so a change of scale from 1.25
            // to 1.5 alters the digest.
            hash.addData(QByteArray::number(screen->devicePixelRatio(), 'g', 17) + ' ' +
                         QByteArray::number(screen->logicalDotsPerInch(), 'g', 17) + ' ' +
                         QByteArray::number(screen->physicalDotsPerInch(), 'g', 17) + '\n');
        }
        AddLibraries(hash);
        AddFontConfiguration(hash);
        AddEnvironment(hash);
        AddXResources(hash);
        // Sixty-four hex characters, which FittingCache writes as its file's first line and
        // compares on reading.
        return hash.result().toHex();
    }();
    return fingerprint;
}

}  // namespace tkx::toolkit
