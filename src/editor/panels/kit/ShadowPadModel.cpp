#include "editor/panels/kit/ShadowPadModel.h"

#include <algorithm>

namespace glimplet {

ShadowPadModel::ShadowPadModel(Binding<ScreenshotShadow> shadow, double side, double range)
    : m_shadow(std::move(shadow))
    , m_side(side)
    , m_range(range)
{ }

QPointF ShadowPadModel::shownOffset(const ScreenshotShadow& shadow) const
{
    return { shadow.offsetX * scale(), shadow.offsetY * scale() };
}

void ShadowPadModel::moveShadow(QPointF pointer)
{
    // Two writes, one per axis, each of the whole shadow read afresh.
    // Scaled as distance × range ÷ reach rather than ÷ scale, so the full reach gives the range exactly.
    const double reach = m_side / 2 - 18;
    auto offset = [this, reach](double position) {
        return std::clamp((position - centre()) * m_range / reach, -m_range, m_range);
    };
    ScreenshotShadow shadow = m_shadow.get();
    shadow.offsetX = offset(pointer.x());
    m_shadow.set(shadow);
    shadow = m_shadow.get();
    shadow.offsetY = offset(pointer.y());
    m_shadow.set(shadow);
}

void ShadowPadModel::centerShadow()
{
    ScreenshotShadow shadow = m_shadow.get();
    shadow.offsetX = 0;
    m_shadow.set(shadow);
    shadow = m_shadow.get();
    shadow.offsetY = 0;
    m_shadow.set(shadow);
}

QString ShadowPadModel::readout(const ScreenshotShadow& shadow)
{
    return QStringLiteral("X %1  Y %2").arg(qint64(shadow.offsetX)).arg(qint64(shadow.offsetY));
}

} // namespace glimplet
