/*
 * Fits a scroll view's grid to the canvas width. It finds the objects, passes their sizes to
 * FitGridToWidth and writes the answer back. Each throw comes before the first write, so a failed
 * lookup leaves the layout as it was.
 */
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "src/common/CommonLib.h"
#include "src/common/ScrollViewLayout.h"

void CommonLib::ScrollViewItemsAutoAdjust(std::string_view pScrollViewName, std::string_view pScrollViewItemAutoAdjust,
                                          bool pScrollViewItemSpaceWidthAufoAdjust, int pScrollViewSpaceBetweenMin,
                                          int pScrollViewSpaceLeftRight) {
  engine::Scene& scene = engine::SceneManager::Current();
  engine::GameObject* scrollView = scene.Find(pScrollViewName);
  if (!scrollView) throw std::runtime_error("scroll view not found: " + std::string(pScrollViewName));
  engine::GameObject* content = scrollView->FindChild("Viewport/Content");
  engine::GridLayout* grid = content ? content->GetComponent<engine::GridLayout>() : nullptr;
  if (!grid) throw std::runtime_error("no grid layout under " + std::string(pScrollViewName) + "/Viewport/Content");
  engine::GameObject* canvasObject = scene.Find("Canvas");
  if (!canvasObject) throw std::runtime_error("scene object Canvas not found");
  const engine::Canvas* canvas = canvasObject->GetComponent<engine::Canvas>();
  const float canvasWidth = canvas ? canvas->Width() : engine::Ui::CanvasRect(*canvasObject).w;

  // With canvas 1000, cells 200, minimum gap 20 and margin 50, the usable width is 900: four
  // columns need 860, five need 1080, so four fit, spread at (900 - 800) / 4 = 25. A mode other
  // than "ColumnCnt" keeps the grid's present column count.
  GridFit fit = FitGridToWidth(canvasWidth, grid->cellSize.x, grid->constraintCount, pScrollViewItemAutoAdjust == "ColumnCnt",
                               pScrollViewItemSpaceWidthAufoAdjust, pScrollViewSpaceBetweenMin, pScrollViewSpaceLeftRight);
  // Margins plus the usable width: the canvas width.
  scrollView->Rect().sizeDelta.x = canvasWidth;
  grid->constraintCount = fit.columns;
  if (fit.spacingX) grid->spacing.x = *fit.spacingX;
}
