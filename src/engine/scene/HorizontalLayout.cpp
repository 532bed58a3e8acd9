/*
 * Places a node's active children that have a rectangle in one row, left to right. A first pass
 * measures auto-width labels and sums the row's width; those labels then shrink if the row exceeds
 * its bound, the node may be resized to fit, and a last pass positions each child using the sizes
 * and scales settled before it.
 */
#include "engine/scene/HorizontalLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Node.h"

namespace qv {

void RebuildLayout(Node& node, const TextMeasurer* measurer) {
    if (!node.layout || !node.rect) return;
    const HorizontalLayout& lay = *node.layout;
    std::vector<Node*> items, texts;
    float span = 0, textSpan = 0;
    for (const auto& c : node.Children()) {
        if (!c->Active() || !c->rect) continue;
        if (c->label && c->label->autoWidth && measurer) {
            const int px = static_cast<int>(std::lround(c->label->fontSize));
            c->SetSize({measurer->Measure(c->label->text, px).x, c->LocalRect().h});
            if (lay.maxWidth > 0) c->SetLocalScale({1, 1, 1});  // the bound's scale, measured anew
            textSpan += c->LocalRect().w;
            texts.push_back(c.get());
        }
        span += c->LocalRect().w * std::fabs(c->LocalScale().x);
        items.push_back(c.get());
    }
    // With no items, the unsigned size minus one would wrap to a huge gap count.
    if (!items.empty()) span += lay.spacing * static_cast<float>(items.size() - 1);
    // A text too long for the bound is drawn smaller as a whole: the rest of the row keeps its
    // size.
    const float room = lay.maxWidth - lay.paddingLeft - lay.paddingRight;
    if (lay.fitWidth && lay.maxWidth > 0 && span > room && textSpan > 0) {
        // Only the measured texts give way: with room 100, span 120 and textSpan 60, k is 40/60
        // and span drops to 100. If the rest alone overfills the room, k is 0 and the row stays
        // too wide.
        const float k = std::max(0.0f, (room - (span - textSpan)) / textSpan);
        for (Node* t : texts) t->SetLocalScale({k, k, 1});
        span -= textSpan * (1 - k);
    }
    if (lay.fitWidth) node.SetSize({span + lay.paddingLeft + lay.paddingRight, node.LocalRect().h});
    const Rect own = node.LocalRect();
    const float inner = own.w - lay.paddingLeft - lay.paddingRight;
    float x = lay.paddingLeft + (lay.center ? (inner - span) * 0.5f : 0.0f);
    for (Node* c : items) {
        const float w = c->LocalRect().w * std::fabs(c->LocalScale().x);
        const float h = c->LocalRect().h;
        c->rect.Edit().anchorMin = c->rect.Edit().anchorMax = {0.0f, 0.5f};
        c->SetSize({c->LocalRect().w, h});
        // The position is that of the pivot, so a child 40 wide with pivot 0.5 and its left edge
        // at 10 goes to 30.
        c->rect.Edit().anchoredPosition = {x + c->rect->pivot.x * w, (c->rect->pivot.y - 0.5f) * h};
        x += w + lay.spacing;
    }
}

}  // namespace qv
