/*
 * Numbers objects from 1 and clears the anchor at destruction, so handles read null.
 */
#include "engine/scene/object.h"

namespace fc {
namespace {
int g_nextInstanceId = 0;
}

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), instanceId_(++g_nextInstanceId) {
    anchor_->target = this;
}

Object::~Object() {
    anchor_->target = nullptr;
}

}  // namespace fc
