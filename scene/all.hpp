#pragma once
// Every kind of display object and the scene root, for code that builds screens.

#include "scene/actor.hpp"
#include "scene/draw_walk.hpp"
#include "scene/frame.hpp"
#include "scene/mesh.hpp"
#include "scene/model.hpp"
#include "scene/proxy.hpp"
#include "scene/quad.hpp"
#include "scene/render_target.hpp"
#include "scene/runtime.hpp"
#include "scene/scene.hpp"
#include "scene/sound.hpp"
#include "scene/sprite.hpp"
#include "scene/stage.hpp"
#include "scene/text.hpp"
