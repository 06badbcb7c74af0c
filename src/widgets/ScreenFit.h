#pragma once

class QWidget;

// A window no larger than the available area of the screen it opens on (its
// parent's, else the primary one), centred over its parent (or the screen)
// and moved wholly inside that area, at any scale. Its layout scrolls or
// shrinks what does not fit.
void FitToScreen(QWidget* window);
