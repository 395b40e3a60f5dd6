#include "platform/vision/CascadeFaceDetector.h"

#include "platform/log/Log.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <memory>
#include <mutex>
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <optional>
#include <tuple>
#include <vector>

namespace glimplet {

namespace {

// Where Debian's opencv-data package puts the trained cascades.
constexpr const char* kFrontalCascade = "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt2.xml";
constexpr const char* kProfileCascade = "/usr/share/opencv4/haarcascades/haarcascade_profileface.xml";

// Each step of the search looks for faces 1.2 times as large as the last. Finer steps find hardly more
// faces on screenshots and cost several times as much.
constexpr double kScaleStep = 1.2;
// How many overlapping windows must agree before a face counts. The profile cascade fires more
// readily on hard edges, so it has to convince more windows.
constexpr int kFrontalNeighbours = 3;
constexpr int kProfileNeighbours = 5;
// A profile face that overlaps a face already found by this share of the smaller box is the same face.
constexpr double kSameFaceOverlap = 0.3;

// The classifier of `cascade` for this thread, loaded the first time this thread uses it; null when it
// will not load. A classifier holds the scratch state of the detection it runs (integral images of every
// scale, tens of megabytes for a full-HD screenshot), so each thread has its own, and they go with the
// thread: the threads of the pools that detect end after a spell idle, and their memory with them.
cv::CascadeClassifier* classifierForThisThread(const char* cascade)
{
    struct Loaded {
        const char* cascade;
        std::unique_ptr<cv::CascadeClassifier> classifier; // null when it would not load
    };
    thread_local std::vector<Loaded> loaded;
    const auto known = std::find_if(
        loaded.begin(), loaded.end(), [&](const Loaded& entry) { return entry.cascade == cascade; });
    if (known != loaded.end())
        return known->classifier.get();
    auto made = std::make_unique<cv::CascadeClassifier>();
    if (!made->load(cascade)) {
        qCWarning(logPlatform) << "OpenCV could not load its face cascade" << cascade;
        made.reset();
    }
    loaded.push_back({ cascade, std::move(made) });
    return loaded.back().classifier.get();
}

// The two profile passes run beside the frontal one, each on a thread of this pool: the three take about
// as long as each other, so a detection takes about a third of the time on a machine with cores to spare.
// Two threads at most, gone after half a minute idle. OpenCV's own loops stay on the calling thread: its
// worker pool would keep a thread per core (each with its memory) for the life of the program.
QThreadPool& profilePool()
{
    static QThreadPool pool;
    static std::once_flag configured;
    std::call_once(configured, [] {
        cv::setNumThreads(1);
        pool.setObjectName(QStringLiteral("FaceDetection"));
        pool.setMaxThreadCount(2);
        pool.setExpiryTimeout(30'000);
        pool.setThreadPriority(QThread::LowPriority);
    });
    return pool;
}

std::vector<cv::Rect> detect(cv::CascadeClassifier& classifier, const cv::Mat& grey, int neighbours)
{
    std::vector<cv::Rect> found;
    const cv::Size smallest(CascadeFaceDetector::kMinimumFaceSide, CascadeFaceDetector::kMinimumFaceSide);
    classifier.detectMultiScale(grey, found, kScaleStep, neighbours, 0, smallest);
    return found;
}

bool sameFace(const cv::Rect& a, const cv::Rect& b)
{
    const double shared = (a & b).area();
    return shared >= kSameFaceOverlap * std::min(a.area(), b.area());
}

} // namespace

FaceDetectionResult CascadeFaceDetector::detectNow(const QImage& image)
{
    if (image.isNull())
        return std::unexpected(FaceDetectionError { QStringLiteral("The image is empty.") });
    QThreadPool& pool = profilePool();

    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat pixels(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
        static_cast<size_t>(grey.bytesPerLine()));

    // One pass of a cascade; nullopt when the cascade will not load.
    const auto pass = [](const char* cascade, const cv::Mat& pixels,
                          int neighbours) -> std::optional<std::vector<cv::Rect>> {
        cv::CascadeClassifier* classifier = classifierForThisThread(cascade);
        if (!classifier)
            return std::nullopt;
        return detect(*classifier, pixels, neighbours);
    };
    // The profile cascade knows faces turned one way; the mirrored image shows it the other way.
    QFuture<std::optional<std::vector<cv::Rect>>> turnedOneWay
        = QtConcurrent::run(&pool, pass, kProfileCascade, pixels, kProfileNeighbours);
    QFuture<std::optional<std::vector<cv::Rect>>> turnedTheOtherWay = QtConcurrent::run(&pool, [&] {
        cv::Mat mirrored;
        cv::flip(pixels, mirrored, 1);
        std::optional<std::vector<cv::Rect>> found = pass(kProfileCascade, mirrored, kProfileNeighbours);
        if (found) {
            for (cv::Rect& box : *found)
                box.x = pixels.cols - box.x - box.width;
        }
        return found;
    });
    std::optional<std::vector<cv::Rect>> frontal = pass(kFrontalCascade, pixels, kFrontalNeighbours);
    const std::optional<std::vector<cv::Rect>> profilesOneWay = turnedOneWay.result();
    const std::optional<std::vector<cv::Rect>> profilesOtherWay = turnedTheOtherWay.result();
    if (!frontal || !profilesOneWay || !profilesOtherWay)
        return std::unexpected(FaceDetectionError { QStringLiteral("Face detection is not available.") });

    std::vector<cv::Rect> faces = std::move(*frontal);
    std::vector<cv::Rect> profiles = *profilesOneWay;
    profiles.insert(profiles.end(), profilesOtherWay->begin(), profilesOtherWay->end());
    for (const cv::Rect& profile : profiles) {
        if (std::none_of(
                faces.begin(), faces.end(), [&](const cv::Rect& face) { return sameFace(face, profile); }))
            faces.push_back(profile);
    }

    std::sort(faces.begin(), faces.end(),
        [](const cv::Rect& a, const cv::Rect& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    const double width = pixels.cols;
    const double height = pixels.rows;
    QList<DetectedFace> detected;
    detected.reserve(static_cast<qsizetype>(faces.size()));
    for (const cv::Rect& face : faces) {
        detected.append({ QRectF(face.x / width, 1.0 - (face.y + face.height) / height, face.width / width,
            face.height / height) });
    }
    return detected;
}

} // namespace glimplet
