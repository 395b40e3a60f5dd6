#include "characters/camera/OpenCvFaceAnalyzer.h"

#include <QDir>
#include <algorithm>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <vector>

namespace glimplet {

namespace {

constexpr double kScaleStep = 1.1;
constexpr int kFrontalNeighbours = 3;
constexpr int kProfileNeighbours = 5;
constexpr int kEyeNeighbours = 3;
// Camera frames are scaled to this width before the search: faces in a selfie are large, and the cascades
// cost grows with the pixel count.
constexpr int kAnalysisWidth = 480;
// A box overlapping a box already found by this share of the smaller one is the same face.
constexpr double kSameFaceOverlap = 0.3;
// How far the eyes' midpoint may sit off the middle of the face box, as a share of half its width, before
// the estimate stops growing; and the yaw that offset stands for.
constexpr double kEyeOffsetLimit = 1.0;
constexpr double kYawPerEyeOffset = 1.2;

bool sameFace(const cv::Rect& a, const cv::Rect& b)
{
    return (a & b).area() >= kSameFaceOverlap * std::min(a.area(), b.area());
}

struct Face {
    cv::Rect box;
    double yaw = 0;
};

} // namespace

struct OpenCvFaceAnalyzer::Cascades {
    cv::CascadeClassifier frontal;
    cv::CascadeClassifier profile;
    cv::CascadeClassifier eye;
};

OpenCvFaceAnalyzer::OpenCvFaceAnalyzer(QString cascadeFolder)
    : m_folder(std::move(cascadeFolder))
{ }

OpenCvFaceAnalyzer::~OpenCvFaceAnalyzer() = default;

CharacterFrameObservation OpenCvFaceAnalyzer::observe(const QImage& frame)
{
    if (frame.isNull() || m_loadFailed)
        return {};
    if (!m_cascades) {
        auto loaded = std::make_unique<Cascades>();
        const QDir folder(m_folder);
        const auto load = [&](cv::CascadeClassifier& cascade, const char* name) {
            const QString path = folder.filePath(QString::fromLatin1(name));
            return QFileInfo::exists(path) && cascade.load(path.toStdString());
        };
        if (!load(loaded->frontal, "haarcascade_frontalface_alt2.xml")
            || !load(loaded->profile, "haarcascade_profileface.xml")
            || !load(loaded->eye, "haarcascade_eye.xml")) {
            m_loadFailed = true;
            return {};
        }
        m_cascades = std::move(loaded);
    }

    QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
    if (grey.width() > kAnalysisWidth)
        grey = grey.scaledToWidth(kAnalysisWidth, Qt::SmoothTransformation);
    const cv::Mat pixels(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
        static_cast<size_t>(grey.bytesPerLine()));
    cv::Mat equalised;
    cv::equalizeHist(pixels, equalised);
    const int smallest = std::max(24, equalised.cols / 12);
    const cv::Size minimum(smallest, smallest);

    std::vector<Face> faces;
    std::vector<cv::Rect> found;
    m_cascades->frontal.detectMultiScale(equalised, found, kScaleStep, kFrontalNeighbours, 0, minimum);
    for (const cv::Rect& box : found) {
        Face face { box, 0 };
        // The eyes in the upper part of the face: their midpoint moves toward the side the head turns to.
        const cv::Rect upper(box.x, box.y, box.width, box.height * 6 / 10);
        std::vector<cv::Rect> eyes;
        m_cascades->eye.detectMultiScale(equalised(upper), eyes, kScaleStep, kEyeNeighbours, 0,
            cv::Size(std::max(8, box.width / 8), std::max(8, box.width / 8)));
        if (eyes.size() >= 2) {
            std::sort(eyes.begin(), eyes.end(),
                [](const cv::Rect& a, const cv::Rect& b) { return a.area() > b.area(); });
            const double middle = (eyes[0].x + eyes[0].width / 2.0 + eyes[1].x + eyes[1].width / 2.0) / 2.0;
            const double offset = std::clamp(
                (middle - box.width / 2.0) / (box.width / 2.0), -kEyeOffsetLimit, kEyeOffsetLimit);
            face.yaw = offset * kYawPerEyeOffset;
        }
        faces.push_back(face);
    }
    const auto addProfiles = [&](const cv::Mat& image, bool mirrored) {
        std::vector<cv::Rect> profiles;
        m_cascades->profile.detectMultiScale(image, profiles, kScaleStep, kProfileNeighbours, 0, minimum);
        for (cv::Rect box : profiles) {
            if (mirrored)
                box.x = image.cols - box.x - box.width;
            if (std::none_of(
                    faces.begin(), faces.end(), [&](const Face& face) { return sameFace(face.box, box); }))
                faces.push_back({ box, mirrored ? -kProfileYaw : kProfileYaw });
        }
    };
    addProfiles(equalised, false);
    cv::Mat flipped;
    cv::flip(equalised, flipped, 1);
    addProfiles(flipped, true);
    if (faces.empty())
        return {};

    // The largest face is the person in front of the camera.
    std::stable_sort(
        faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.box.area() > b.box.area(); });
    const Face& first = faces.front();
    const double width = equalised.cols;
    const double height = equalised.rows;
    const QRectF bounds(first.box.x / width, 1.0 - (first.box.y + first.box.height) / height,
        first.box.width / width, first.box.height / height);
    return { static_cast<int>(faces.size()), bounds, first.yaw };
}

} // namespace glimplet
