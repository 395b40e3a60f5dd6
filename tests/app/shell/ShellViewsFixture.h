/*
 * Gives view tests an AppState over the fixture's own defaults, settings, text recognizer and
 * capture environment, with files in a temporary data home. state() builds it on first use, so
 * tests that only write files never create one. add() goes through state() and then waits until
 * the recognizer is idle. Tests use it so that no analysis is still running when the fixture is
 * torn down.
 */
#pragma once

#include "TestGIF.h"
#include "app/model/AppState.h"
#include "core/AppSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "support/FakeCaptureEnvironment.h"
#include "support/FakeTextRecognizer.h"
#include "support/TemporaryDataHome.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {

// A library in a temporary data home, with helpers that write real capture files into it.
class ShellViewsFixture : public ::testing::Test {
protected:
    // Creates the captures folder so the write helpers can save straight into it.
    void SetUp() override { QDir().mkpath(home.capturesFolder()); }

    AppState& state()
    {
        if (!m_state) {
            // Every member it uses is declared before m_state, so each is built first and
            // destroyed after it.
            m_state = std::make_unique<AppState>(settings,
                std::make_unique<CaptureMetadataStore>(defaults, recognizer),
                std::make_unique<CaptureStackStore>(defaults),
                std::make_unique<CaptureService>(
                    settings, captureFakes.environment(), captureFakes.overlays));
        }
        return *m_state;
    }

    QString capturePath(const QString& name) const { return home.capturesFolder() + QLatin1Char('/') + name; }

    static QUrl writePNG(const QString& path, QSize size = { 40, 30 }, QColor colour = Qt::red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    }

    static QUrl writeGIF(const QString& path, QSize size = { 20, 10 }, int frames = 3)
    {
        return writeTestGIF(path, size, frames);
    }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // As in any void helper, a failed ASSERT only returns from this function, and the test
        // goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Adds the capture to the library and lets its analysis finish, so nothing runs after the test.
    CaptureItem add(const QUrl& url, std::optional<QUuid> stack = std::nullopt)
    {
        // Counting from before the add keeps earlier captures from satisfying the wait. First a
        // new recognizer call must start, then none may be pending. Each wait allows five seconds
        // and fails only as an expectation.
        const int before = recognizer->callCount();
        const CaptureItem item = state().addCapture(url, stack);
        EXPECT_TRUE(QTest::qWaitFor([&] { return recognizer->callCount() > before; }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return recognizer->pendingCount() == 0; }, 5000));
        return item;
    }

    TemporaryDataHome home;
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    std::shared_ptr<FakeTextRecognizer> recognizer = std::make_shared<FakeTextRecognizer>();
    FakeCaptureEnvironment captureFakes;

private:
    std::unique_ptr<AppState> m_state;
};

} // namespace glimplet
