package org.hostlayer;

/**
 * The terms dialog of our host layer. Answers: "terms.answer" ("true", "false", or "never": no
 * answer), "terms.delay" (seconds, 0.5), "terms.answers" (how many times the native is called, 1),
 * and the links "terms.tos", "terms.privacy", "terms.eula".
 */
public final class TermsSDKLifecycleListener {
    private static final TermsSDKLifecycleListener instance = new TermsSDKLifecycleListener();

    public static Object getJniInstance() {
        return HostRecord.listener("TermsSDKLifecycleListener", instance);
    }

    public void initializeSDK() {
        HostRecord.record("TermsSDKLifecycleListener.initializeSDK()");
    }

    public void showTerms() {
        HostRecord.record("TermsSDKLifecycleListener.showTerms()");
        String answer = HostRecord.answer("terms.answer", "true");
        if ("never".equals(answer)) return;
        final boolean accepted = "true".equals(answer);
        final int times = (int) HostRecord.number("terms.answers", 1);
        HostClock.runLater(HostRecord.number("terms.delay", 0.5), () -> {
            for (int i = 0; i < times; ++i) termsFinishedCallback(accepted);
        });
    }

    public void showPopOffer() {
        HostRecord.record("TermsSDKLifecycleListener.showPopOffer()");
    }

    public void hidePopOffer() {
        HostRecord.record("TermsSDKLifecycleListener.hidePopOffer()");
    }

    public String getURLForTOS() {
        HostRecord.record("TermsSDKLifecycleListener.getURLForTOS()");
        return HostRecord.answer("terms.tos", "https://example.org/stonerill2/terms");
    }

    public String getURLForPrivacyPolicy() {
        HostRecord.record("TermsSDKLifecycleListener.getURLForPrivacyPolicy()");
        return HostRecord.answer("terms.privacy", "https://example.org/stonerill2/privacy");
    }

    public String getURLForEULA() {
        HostRecord.record("TermsSDKLifecycleListener.getURLForEULA()");
        return HostRecord.answer("terms.eula", "https://example.org/stonerill2/licence");
    }

    public static native void termsFinishedCallback(boolean accepted);
}
