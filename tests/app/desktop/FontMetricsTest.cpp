/*
 * Compares two ways of measuring the same text: the width the headless layout computes and the
 * width ImGui gives for the font the desktop builds. The texts cover several scripts, and the test
 * is skipped when either font file is absent.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include <cfloat>
#include <filesystem>
#include <string>

#include "app/desktop/DesktopUi.h"
#include "engine/ui/TextLayout.h"

namespace {

// The headless layout measures with the desktop's own metrics: a label that fits in a test fits on screen.
TEST(FontMetricsTest, TheUiMeasuresTextAsTheDesktopFontDrawsIt) {
    const eng::UiFontFiles files;
    if (!std::filesystem::exists(files.latin) || !std::filesystem::exists(files.cjk))
        GTEST_SKIP() << "the Noto fonts are not installed";
    const std::string texts[] = {
        "Before you dive in, please read and accept",
        "Bevor du abtauchst, lies bitte und akzeptiere",
        "Avant de plonger, lisez et acceptez",
        "Antes de sumergirte, lee y acepta",
        "Prima di immergerti, leggi e accetta",
        "Antes de mergulhar, leia e aceite",
        "Sebelum menyelam, baca dan terima",
        "Прежде чем нырнуть, прочитайте и примите",
        "Dalmadan önce lütfen okuyun ve kabul edin",
        "गोता लगाने से पहले कृपया पढ़ें",
        "潜る前に、プライバシーポリシーをお読みください",
        "잠수하기 전에 개인정보 처리방침을 읽어 주세요",
    };
    // The fonts need a live ImGui context, and the inner block makes sure they are destroyed
    // before the context is.
    ImGui::CreateContext();
    {
        app::DesktopFonts fonts(files);
        // All texts are announced before the single Build, so their characters are known when the
        // font is made.
        for (const std::string& text : texts) fonts.Want(text);
        fonts.Build();
        for (const std::string& text : texts) {
            for (float size : {18.0f, 32.0f, 47.5f}) {
                SCOPED_TRACE(text + " at " + std::to_string(size));
                // With no width limit and no wrapping, x is the length of the whole text on one
                // line.
                const float drawn =
                    fonts.Ui()->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
                EXPECT_NEAR(eng::FontSet::Default().Width(text, size), drawn, 0.01f);
            }
        }
    }
    ImGui::DestroyContext();
}

}  // namespace
