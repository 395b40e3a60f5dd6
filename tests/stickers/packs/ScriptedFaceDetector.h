#pragma once

#include "stickers/packs/StickerFaceDetector.h"

namespace glimplet {

// Answers every image with the same scripted faces; nothing stands for a detection that could not run.
class ScriptedFaceDetector final : public StickerFaceDetector {
public:
    explicit ScriptedFaceDetector(std::optional<QList<QRectF>> answer = QList<QRectF> {})
        : m_answer(std::move(answer))
    { }
    std::optional<QList<QRectF>> faces(const QImage&) const override
    {
        ++calls;
        return m_answer;
    }
    mutable int calls = 0;

private:
    std::optional<QList<QRectF>> m_answer;
};

} // namespace glimplet
