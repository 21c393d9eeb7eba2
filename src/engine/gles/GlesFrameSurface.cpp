/*
 * Passes drawing preparation, re-creation and reading on to the renderer, if there is one. The
 * running view is looked up before each drawing; without a view the renderer keeps its design
 * size.
 */
#include "engine/gles/GlesFrameSurface.h"

#include "engine/SceneRunner.h"
#include "engine/View.h"
#include "engine/gles/GlesRenderer.h"

namespace engine {

void GlesFrameSurface::beforeDraw() {
    if (mRenderer == nullptr) return;
    if (View* view = SceneRunner::current().getView()) mRenderer->setDesignSize(view->getDesignResolutionSize());
}

void GlesFrameSurface::recreateGlObjects() {
    if (mRenderer != nullptr) mRenderer->recreateGlObjects();
}

Image GlesFrameSurface::readPixels() { return mRenderer != nullptr ? mRenderer->readPixels() : Image{}; }

}  // namespace engine
