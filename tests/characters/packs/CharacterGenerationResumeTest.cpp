/*
 * Proves that a pack generation killed mid-run resumes at the first image it never received. The
 * parent test saves a library with one selected character, serves a scripted service over local
 * HTTPS with a certificate it makes, and relaunches this test binary to run only the disabled
 * child test, passing the library, endpoint and certificate through environment variables. Once
 * the service holds the request after four answered ones, the parent kills the child, checks what
 * was saved, then builds a fresh model over the same library and resumes. The resumed requests
 * must start with the lost pose, repeat no answered pose and leave kept images untouched.
 */
#include "characters/packs/CharacterPackModel.h"
#include "characters/service/RemoteCharacterGenerator.h"
#include "characters/service/ServiceTransport.h"
#include "support/RunTask.h"
#include "support/ScriptedCharacterService.h"
#include "support/TestCertificate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace glimplet {
namespace generation_resume_tests {

using namespace std::chrono_literals;

// What the child process reads to find its library, service and certificate.
constexpr const char* kLibraryVariable = "GLIMPLET_TEST_RESUME_LIBRARY";
constexpr const char* kEndpointVariable = "GLIMPLET_TEST_RESUME_ENDPOINT";
constexpr const char* kCertificateVariable = "GLIMPLET_TEST_RESUME_CERTIFICATE";

std::shared_ptr<RemoteCharacterGenerator> remoteGenerator(const QString& endpoint)
{
    // Standard transports, so both the child and the resumed model talk HTTPS to the local server
    // and rely on the trusted test certificate.
    return std::make_shared<RemoteCharacterGenerator>(
        std::optional(QUrl(endpoint)), ServiceTransports::standard());
}

void writeImage(const QString& path, Qt::GlobalColor colour, const char* format)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    // An assertion in a void helper ends only the helper, not the calling test.
    ASSERT_TRUE(image.save(path, format));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable file yields empty bytes instead of failing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One saved character "A" with its reference photo and two foundation looks, selected, no pack.
void prepareLibrary(const QString& root)
{
    CharacterPackLibrary library(root);
    CharacterPackState state;
    CharacterPackVersion version;
    version.id = QStringLiteral("A");
    version.referenceFile = QStringLiteral("A.jpg");
    version.images = { { QStringLiteral("A-0.png"), QStringLiteral("natural"), 2 },
        { QStringLiteral("A-1.png"), QStringLiteral("expressive"), 2 } };
    state.versions = { version };
    state.selectedVersionID = QStringLiteral("A");
    // The state is saved first and the three image files it names are written beside it
    // afterwards.
    ASSERT_TRUE(library.save(state));
    writeImage(QDir(root).filePath(QStringLiteral("A.jpg")), Qt::darkYellow, "jpeg");
    writeImage(QDir(root).filePath(QStringLiteral("A-0.png")), Qt::darkGreen, "png");
    writeImage(QDir(root).filePath(QStringLiteral("A-1.png")), Qt::darkBlue, "png");
}

// Run only as the child of the test below, which kills it in the middle of the pack.
TEST(CharacterGenerationResume, DISABLED_childGeneratesThePackUntilKilled)
{
    // The DISABLED_ prefix keeps normal runs from executing this; the parent adds
    // --gtest_also_run_disabled_tests. The certificate folder comes from the parent and is trusted
    // in this process too.
    const auto certificate = test::TestCertificate::load(qEnvironmentVariable(kCertificateVariable));
    ASSERT_TRUE(certificate);
    certificate->trustInThisProcess();
    CharacterPackModel model(CharacterPackLibrary(qEnvironmentVariable(kLibraryVariable)),
        remoteGenerator(qEnvironmentVariable(kEndpointVariable)));
    // Waits up to 120 s; the parent kills the process while a request is held, so reaching the
    // next line means generation ended too soon.
    runTask(model.startGeneration(true), 120s);
    ADD_FAILURE() << "the generation ended before the child was killed";
}

TEST(CharacterGenerationResume, aGenerationKilledMidPackGoesOnAtTheNextMissingImage)
{
    QTemporaryDir folder;
    const QString root = folder.filePath(QStringLiteral("CharacterPacks"));
    prepareLibrary(root);
    const auto certificate = test::TestCertificate::make(folder.filePath(QStringLiteral("tls")));
    ASSERT_TRUE(certificate) << "the openssl tool makes the server's certificate";
    certificate->trustInThisProcess();
    test::LocalHttpServer server(certificate->serverConfiguration());
    ASSERT_TRUE(server.isListening());
    test::ScriptedCharacterService service(server);
    constexpr int kAnswered = 4;
    // The service answers the first four image requests and holds every later one.
    service.holdFrom(kAnswered);
    const QString endpoint = server.url(QStringLiteral("/pack")).toString();
    ASSERT_TRUE(endpoint.startsWith(QLatin1String("https://")));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kLibraryVariable), root);
    environment.insert(QString::fromLatin1(kEndpointVariable), endpoint);
    environment.insert(QString::fromLatin1(kCertificateVariable), certificate->folder);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Relaunches this very test binary, filtered to the disabled child test alone.
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral(
                "--gtest_filter=CharacterGenerationResume.DISABLED_childGeneratesThePackUntilKilled") });
    ASSERT_TRUE(child.waitForStarted());
    // The child holds the request after the answered ones open when it dies.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.requestedPoses().size() > kAnswered; }, 60000))
        << "the child asked for " << service.requestedPoses().size() << " images";
    ::kill(pid_t(child.processId()), SIGKILL);
    // SIGKILL gives the child no chance to record anything, so the process ends as a crash.
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // Index kAnswered is the fifth request, the one held when the child died.
    const qint64 inFlight = service.requestedPoses().at(kAnswered);

    CharacterPackLibrary library(root);
    const auto left = library.loadState();
    ASSERT_TRUE(left && left->operation);
    EXPECT_EQ(left->operation->status, QStringLiteral("running")) << "the child died without a word";
    const QList<CharacterPackImage> kept = left->operation->images;
    ASSERT_EQ(kept.size(), 2 + kAnswered) << "the two looks and every answered image were saved";
    QMap<QString, QByteArray> keptBytes;
    for (const CharacterPackImage& image : kept)
        keptBytes.insert(image.assetID, fileBytes(QDir(root).filePath(image.assetID)));
    // Answered images follow the two looks in request order, each saved with the bytes the service
    // sent for its pose.
    for (int i = 0; i < kAnswered; ++i) {
        EXPECT_EQ(keptBytes.value(kept[2 + i].assetID),
            test::ScriptedCharacterService::imageFor(service.requestedPoses()[i]))
            << "image " << i << " is the service's bytes";
    }

    // The program starts again: a fresh model over the same library.
    service.answerAll();
    CharacterPackModel model(library, remoteGenerator(endpoint));
    ASSERT_TRUE(model.state().operation);
    // Loading turns the stranded running operation into a paused one that may be resumed after
    // launch.
    EXPECT_EQ(model.state().operation->status, QStringLiteral("paused"));
    EXPECT_TRUE(model.mayResumeAfterLaunch());
    // Requests up to this count came from the child; only later ones count as resumed.
    const qsizetype before = service.requestedPoses().size();
    ASSERT_TRUE(runTask(model.resumeGeneration(), 120s));
    ASSERT_FALSE(model.error()) << model.error()->toStdString();

    const QList<qint64> resumed = service.requestedPoses().mid(before);
    ASSERT_FALSE(resumed.isEmpty());
    EXPECT_EQ(resumed.first(), inFlight) << "the image lost with the child is asked for first";
    for (int i = 0; i < kAnswered; ++i)
        EXPECT_FALSE(resumed.contains(service.requestedPoses()[i]))
            << "pose " << service.requestedPoses()[i] << " again";
    EXPECT_FALSE(model.state().operation);
    const std::optional<CharacterPackResult> pack = model.state().selectedPack();
    ASSERT_TRUE(pack);
    // The finished pack has 32 images, and its leading images are the kept ones, in the same order
    // with unchanged bytes.
    EXPECT_EQ(pack->images.size(), 32);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(pack->images[i].assetID, kept[i].assetID);
        EXPECT_EQ(fileBytes(QDir(root).filePath(kept[i].assetID)), keptBytes.value(kept[i].assetID));
    }
}

} // namespace generation_resume_tests
} // namespace glimplet
