#pragma once

// For the tests of the tools that write files into a folder (the guide's pictures, the
// icon): the tool run into two fresh folders before any test, so that the tests can compare
// the two runs with each other and with the committed files.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>

class ToolRuns : public testing::Environment {
public:
    ToolRuns(QString tool, int timeoutSeconds)
        : tool_(std::move(tool)), timeoutSeconds_(timeoutSeconds) {}

    void SetUp() override {
        ASSERT_TRUE(first_.isValid() && second_.isValid());
        ASSERT_EQ(Run(first_.path()), "");
        ASSERT_EQ(Run(second_.path()), "");
    }

    // The path of a file the first or the second run wrote.
    QString First(const QString& file) const { return QDir(first_.path()).filePath(file); }
    QString Second(const QString& file) const { return QDir(second_.path()).filePath(file); }

private:
    // Runs the tool into a folder; its output when it fails.
    std::string Run(const QString& folder) const {
        QProcess process;
        process.start(tool_, {folder});
        if (!process.waitForFinished(timeoutSeconds_ * 1000)) {
            process.kill();
            process.waitForFinished();
            return "the tool did not finish within " + std::to_string(timeoutSeconds_) + " s";
        }
        if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return {};
        return "the tool failed: " + process.readAllStandardError().toStdString();
    }

    QString tool_;
    int timeoutSeconds_;
    QTemporaryDir first_, second_;
};

// A file's bytes; none when it cannot be read.
inline QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
