#pragma once

// What explains a failed end-to-end run: the pictures it judged and the logs of its servers
// and of the program, in artifacts/<test name>/ below the working directory (the build's
// tests folder under CTest). Emptied as the test starts and written as it goes, so that a
// test ended for taking too long leaves them too; named when the test fails, removed when
// it passes.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstdio>

class Artifacts {
public:
    explicit Artifacts(const QString& test)
        : folder_(QDir::current().absoluteFilePath("artifacts/" + test)) {
        QDir(folder_).removeRecursively();
        QDir().mkpath(folder_);
    }

    // Where a file of the run goes.
    QString Path(const QString& name) const { return folder_ + "/" + name; }

    // Keeps a picture under the name, which ends in .png.
    void Picture(const QString& name, const QImage& image) const { image.save(Path(name)); }

    // Names what was kept after a failure; removes it all after a pass.
    void Close(bool failed) const {
        const QStringList kept = QDir(folder_).entryList(QDir::Files | QDir::NoDotAndDotDot);
        if (failed && !kept.isEmpty()) {
            std::printf("The pictures and logs of this run are in %s: %s\n", qPrintable(folder_),
                        qPrintable(kept.join(", ")));
            return;
        }
        QDir(folder_).removeRecursively();
        QDir().rmdir(QFileInfo(folder_).path());  // artifacts/ itself, once empty
    }

private:
    QString folder_;
};
