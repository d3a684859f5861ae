#pragma once
#include "app_export.h"
#include <QString>

// The file name of a cover or artist photo ("cover_" + name + ".jpg") made
// from a name the device supplied. The name can never leave its folder:
// separators, control characters, the characters Windows forbids, ".." and
// leading or trailing dots become "_" or go, and long names are cut. Whenever
// the name had to change (a lone surrogate among it), has letters that case
// folding changes, or a discriminator (the song's cover path) is given, a
// short stable hash of name and discriminator follows it, so two different
// songs never share one file just because their names look alike, even on a
// file system blind to letter case.
APP_EXPORT QString safeMediaFileName(const QString& prefix, const QString& name, const QString& discriminator = {});
