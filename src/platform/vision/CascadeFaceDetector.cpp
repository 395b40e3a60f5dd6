#include "platform/vision/CascadeFaceDetector.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <opencv2/core.hpp>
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

struct Classifiers {
    cv::CascadeClassifier frontal;
    cv::CascadeClassifier profile;
};

// Classifiers hold per-detection scratch state, so every thread has its own pair.
Classifiers* classifiersForThisThread()
{
    thread_local std::optional<Classifiers> classifiers;
    thread_local bool failed = false;
    if (classifiers || failed)
        return classifiers ? &*classifiers : nullptr;
    Classifiers loaded;
    if (!loaded.frontal.load(kFrontalCascade) || !loaded.profile.load(kProfileCascade)) {
        qCWarning(logPlatform) << "OpenCV could not load its face cascades from /usr/share/opencv4";
        failed = true;
        return nullptr;
    }
    classifiers.emplace(std::move(loaded));
    return &*classifiers;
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
    Classifiers* classifiers = classifiersForThisThread();
    if (!classifiers)
        return std::unexpected(FaceDetectionError { QStringLiteral("Face detection is not available.") });

    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const cv::Mat pixels(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
        static_cast<size_t>(grey.bytesPerLine()));

    std::vector<cv::Rect> faces = detect(classifiers->frontal, pixels, kFrontalNeighbours);
    // The profile cascade knows faces turned one way; the mirrored image shows it the other way.
    std::vector<cv::Rect> profiles = detect(classifiers->profile, pixels, kProfileNeighbours);
    cv::Mat mirrored;
    cv::flip(pixels, mirrored, 1);
    for (cv::Rect box : detect(classifiers->profile, mirrored, kProfileNeighbours)) {
        box.x = pixels.cols - box.x - box.width;
        profiles.push_back(box);
    }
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
