#pragma once

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiTree.h"

namespace testing_support {

// What a player sees of the UI tree: the paths of the nodes whose drawn part no opaque plain rectangle
// drawn after it covers whole, in draw order (a node with an image and a text counts once per item).
inline std::vector<std::string> VisibleUiNodes(eng::UiTree& tree) {
    const std::vector<eng::UiDrawItem>& items = tree.BuildDrawList();
    const auto shown = [](const eng::UiDrawItem& item) { return item.rect.Intersect(item.clip); };
    const auto covers = [&](const eng::UiDrawItem& cover, const eng::UiRect& rect) {
        if (cover.kind != eng::UiDrawItem::Kind::Image || cover.color.a < 1.0f) return false;
        // A sprite may have see-through pixels, a fill leaves part of its rectangle open.
        if ((cover.sprite && !cover.sprite->empty()) || (cover.filled && cover.fillAmount < 1.0f))
            return false;
        const eng::UiRect area = shown(cover);
        return area.min.x <= rect.min.x && area.min.y <= rect.min.y && area.max.x >= rect.max.x &&
               area.max.y >= rect.max.y;
    };
    std::vector<std::string> visible;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const eng::UiRect rect = shown(items[i]);
        if (rect.IsEmpty() || items[i].color.a <= 0.0f) continue;
        bool covered = false;
        for (std::size_t j = i + 1; j < items.size() && !covered; ++j) covered = covers(items[j], rect);
        if (!covered) visible.push_back(items[i].node->Path());
    }
    return visible;
}

// True when the path is the node `root` or one below it.
inline bool IsUnder(const std::string& path, const std::string& root) {
    return path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

}  // namespace testing_support
