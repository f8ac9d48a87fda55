#pragma once

// SANE for a test: only its "test" device (a private configuration, so no real scanner is probed). Call it
// before the first SANE session of the test program.
#include <QDir>
#include <QFile>
#include <QString>
#include <dlfcn.h>

inline bool PreparaSaneDiProva(const QString& cartella)
{
    QFile conf(QDir(cartella).filePath(QStringLiteral("dll.conf")));
    if (!conf.open(QIODevice::WriteOnly) || conf.write("test\n") < 0)
        return false;
    conf.close();
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(cartella));
    // Each session unloads its backends at its end; the test backend is kept loaded here, so that the leak check
    // at exit can still name its allocations (and the suppressions file can tell them from the program's).
    dlopen("/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1", RTLD_NOW | RTLD_NODELETE);
    return true;
}
