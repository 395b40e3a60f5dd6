// Which section the sidebar shows for each editor state.
#include "editor/panels/InspectorRouting.h"

#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/panels/LayerBindings.h"
#include "platform/defaults/UserDefaults.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace {

// The fixture puts one layer of each kind into the document and keeps their ids. Arrow, text,
// shapes and loupe are added through the document. The sticker and the figure are set from
// single-element lists, and their ids are read from the local layers passed in. These are the ids
// that the selections in the tests name.
class InspectorRoutingTest : public ::testing::Test {
protected:
    InspectorRoutingTest()
    {
        arrow = doc.addArrow();
        text = doc.addText();
        oval = doc.addShape(ShapeKind::ellipse, std::nullopt, QPointF(0.5, 0.5));
        bubble = doc.addShape(ShapeKind::speechBubble, std::nullopt, QPointF(0.5, 0.5));
        loupe = doc.addLoupe();
        StickerLayer sticker;
        doc.setStickers({ sticker });
        this->sticker = sticker.id;
        AdditionalPuppetLayer figure;
        doc.setAdditionalPuppets({ figure });
        this->figure = figure.id;
    }

    UserDefaults defaults { QString() };
    EditorDocument doc { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    QUuid arrow, text, oval, bubble, loupe, sticker, figure;
};

// The rules are checked in order. Redaction wins over any tool and any selection. The arrow tool
// with no selection gives Arrow style, but a text selection under the arrow tool still gives Text
// style. A shape tool, or no tool, with no selection falls back to Background. Any other selection
// is routed by its own kind.
TEST_F(InspectorRoutingTest, theFirstRuleThatHoldsChoosesTheSection)
{
    using K = InspectorSectionKind;
    const std::optional<CanvasPlacementTool> none;
    const std::optional<CanvasPlacementTool> arrowTool = CanvasPlacementTool::arrow();
    const std::optional<CanvasPlacementTool> shapeTool = CanvasPlacementTool::shape(ShapeKind::star);
    struct Case {
        bool redaction;
        std::optional<CanvasPlacementTool> tool;
        EditorSelection selection;
        std::optional<K> kind;
        QString title;
    };
    // Shape sections take their title from the shape kind, so an ellipse reads "Oval". Both puppet
    // kinds read "Character", yet they are told apart by their section kind.
    const Case cases[] = {
        { true, arrowTool, EditorSelection::text(text), K::redaction, QStringLiteral("Redaction") },
        { true, none, EditorSelection::none(), K::redaction, QStringLiteral("Redaction") },
        { false, arrowTool, EditorSelection::none(), K::arrowStyle, QStringLiteral("Arrow style") },
        { false, arrowTool, EditorSelection::text(text), K::text, QStringLiteral("Text style") },
        { false, shapeTool, EditorSelection::none(), K::background, QStringLiteral("Background") },
        { false, none, EditorSelection::none(), K::background, QStringLiteral("Background") },
        { false, none, EditorSelection::arrow(arrow), K::arrow, QStringLiteral("Arrow") },
        { false, none, EditorSelection::shape(oval), K::shape, QStringLiteral("Oval") },
        { false, none, EditorSelection::shape(bubble), K::shape, QStringLiteral("Speech Bubble") },
        { false, none, EditorSelection::loupe(loupe), K::loupe, QStringLiteral("Loupe") },
        { false, none, EditorSelection::sticker(sticker), K::sticker, QStringLiteral("Sticker") },
        { false, none, EditorSelection::image(), K::imageAdjustments, QStringLiteral("Image adjustments") },
        { false, none, EditorSelection::crop(), K::crop, QStringLiteral("Crop") },
        { false, none, EditorSelection::additionalPuppet(figure), K::additionalCharacter,
            QStringLiteral("Character") },
        { false, none, EditorSelection::puppet(), K::character, QStringLiteral("Character") },
        // A selection naming a layer that is not there, or one of another kind, shows nothing.
        { false, none, EditorSelection::arrow(QUuid::createUuid()), std::nullopt, {} },
        { false, none, EditorSelection::arrow(text), std::nullopt, {} },
        { false, arrowTool, EditorSelection::loupe(sticker), std::nullopt, {} },
        { false, none, EditorSelection::additionalPuppet(QUuid::createUuid()), std::nullopt, {} },
    };
    for (const Case& c : cases) {
        doc.setSelection(c.selection);
        const std::optional<InspectorRoute> route = routeInspector(c.redaction, c.tool, doc);
        // The trace names the case in any failure, using "none" for the cases that expect no
        // route.
        SCOPED_TRACE(c.title.isEmpty() ? QStringLiteral("none").toStdString() : c.title.toStdString());
        // A wrong presence stops the loop, since dereferencing c.kind or route afterwards would be
        // invalid.
        ASSERT_EQ(route.has_value(), c.kind.has_value());
        if (!route)
            continue;
        EXPECT_EQ(route->kind, *c.kind);
        EXPECT_EQ(route->title, c.title);
        // Only a layer's inspector names the layer it edits.
        const bool layerSection = c.kind == K::arrow || c.kind == K::text || c.kind == K::shape
            || c.kind == K::loupe || c.kind == K::sticker || c.kind == K::additionalCharacter;
        // Sections for puppet, image, crop, background, redaction and arrow style carry no layer
        // id, even when the selection holds one.
        EXPECT_EQ(route->layer, layerSection ? c.selection.id() : std::nullopt);
    }
}

// bindLoupeLayer looks up the selected id from the front of the list. Its setter writes only that
// first match and announces loupesChanged once, while the later duplicate keeps magnification 3.5.
// A selection of another kind yields no binding, and a binding kept past the loupe's removal
// writes nothing back.
TEST_F(InspectorRoutingTest, aLayerBindingEditsTheFirstLayerWithTheIdThroughTheWholeList)
{
    QList<LoupeLayer> loupes = doc.loupes();
    LoupeLayer twin = loupes.first();
    twin.magnification = 3.5;
    loupes.append(twin); // the same id again, later in the list
    doc.setLoupes(loupes);
    doc.setSelection(EditorSelection::loupe(loupe));
    const std::optional<Binding<LoupeLayer>> binding = bindLoupeLayer(doc);
    ASSERT_TRUE(binding);
    // get reads the first entry, not the twin with 3.5.
    EXPECT_EQ(binding->get().magnification, loupes.first().magnification);

    int announcements = 0;
    QObject::connect(&doc, &EditorDocument::loupesChanged, [&] { ++announcements; });
    LoupeLayer edited = binding->get();
    edited.magnification = 1.5;
    binding->set(edited);
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(doc.loupes().at(0).magnification, 1.5);
    EXPECT_EQ(doc.loupes().at(1).magnification, 3.5);

    // Other kinds of selection give no loupe binding; a deleted loupe takes no more writes.
    doc.setSelection(EditorSelection::sticker(sticker));
    EXPECT_FALSE(bindLoupeLayer(doc));
    doc.setLoupes({});
    // This binding was taken before the loupes were cleared; its write finds no loupe and adds
    // none.
    binding->set(edited);
    EXPECT_TRUE(doc.loupes().isEmpty());
}

} // namespace
} // namespace glimplet
