package org.hostlayer;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The saved games of our host layer. Under "cloudsave.root" (the host's writable folder; nothing
 * is kept without it) the folder "cloud" stands for the service's own copies, and "cloudcopy" is
 * the cloud directory named to the game, holding the working copy of each file. Competing versions
 * of a file wait in "cloudcopy/conflicts"; while any does, the file is in conflict.
 *
 * Answers: "cloudsave.download" ("true", or "never": a download that never ends) and
 * "cloudsave.delay" (seconds a download takes, 0.5); "cloudsave.competing" (paths joined by
 * commas) names the containers a conflict weighs in place of the working copy and the waiting
 * versions.
 */
public final class CloudSaveLifecycleListener {
    private static final CloudSaveLifecycleListener instance = new CloudSaveLifecycleListener();

    public static CloudSaveLifecycleListener getInstance() {
        return (CloudSaveLifecycleListener) HostRecord.listener("CloudSaveLifecycleListener", instance);
    }

    private static File root() {
        String root = HostRecord.answer("cloudsave.root", "");
        return root.isEmpty() ? null : new File(root);
    }

    private static File cloud() {
        File root = root();
        return root == null ? null : new File(root, "cloud");
    }

    private static File workingFolder() {
        File root = root();
        return root == null ? null : new File(root, "cloudcopy");
    }

    private static File conflicts() {
        File working = workingFolder();
        return working == null ? null : new File(working, "conflicts");
    }

    private static File[] waitingVersions() {
        File folder = conflicts();
        File[] files = folder == null ? null : folder.listFiles(File::isFile);
        if (files == null) return new File[0];
        Arrays.sort(files);
        return files;
    }

    private static boolean copy(File from, File to) {
        try {
            to.getParentFile().mkdirs();
            Files.copy(from.toPath(), to.toPath(), StandardCopyOption.REPLACE_EXISTING);
            return true;
        } catch (IOException e) {
            System.err.println("java-host: CloudSaveLifecycleListener cannot copy " + from + " to " + to + ": " + e);
            return false;
        }
    }

    public String getCloudDirectory() {
        HostRecord.record("CloudSaveLifecycleListener.getCloudDirectory()");
        File working = workingFolder();
        if (working == null) return "";
        working.mkdirs();
        return working.getAbsolutePath();
    }

    public boolean isFileInCloud(String name) {
        HostRecord.record("CloudSaveLifecycleListener.isFileInCloud(" + name + ")");
        File cloud = cloud();
        return cloud != null && new File(cloud, name).isFile();
    }

    public boolean isFileInConflict(String name) {
        HostRecord.record("CloudSaveLifecycleListener.isFileInConflict(" + name + ")");
        return waitingVersions().length > 0;
    }

    /** The local file becomes the working copy and the cloud's copy. */
    public void moveFileToCloud(String path, boolean flag) {
        HostRecord.record("CloudSaveLifecycleListener.moveFileToCloud(" + path + ", " + flag + ")");
        File local = new File(path);
        File cloud = cloud();
        if (cloud == null || !local.isFile()) return;
        if (copy(local, new File(cloud, local.getName())) && copy(local, new File(workingFolder(), local.getName())))
            local.delete();
    }

    /** The working copy goes back to the local path; the cloud keeps its copy. */
    public void moveFileFromCloud(String path, boolean flag) {
        HostRecord.record("CloudSaveLifecycleListener.moveFileFromCloud(" + path + ", " + flag + ")");
        File local = new File(path);
        File working = workingFolder();
        if (working == null) return;
        File copy = new File(working, local.getName());
        if (copy.isFile() && copy(copy, local)) copy.delete();
    }

    /** The game ranks the competing containers; a better one than the working copy replaces it. */
    public boolean resolveGPGFileConflict() {
        HostRecord.record("CloudSaveLifecycleListener.resolveGPGFileConflict()");
        File working = workingFolder();
        if (working == null) return false;
        List<String> paths = new ArrayList<>();
        String competing = HostRecord.answer("cloudsave.competing", "");
        if (!competing.isEmpty()) {
            paths.addAll(Arrays.asList(competing.split(",")));
        } else {
            paths.add(new File(working, getSaveFilename()).getAbsolutePath());
            for (File version : waitingVersions()) paths.add(version.getAbsolutePath());
        }
        int best = resolveConflicts(paths.toArray(new String[0]));
        HostRecord.record("CloudSaveLifecycleListener.resolveConflicts() = " + best);
        if (best < 0 || best >= paths.size()) return false;
        File chosen = new File(paths.get(best));
        File copy = new File(working, getSaveFilename());
        boolean replaced = best > 0 && copy(chosen, copy) && copy(chosen, new File(cloud(), getSaveFilename()));
        for (File version : waitingVersions()) version.delete();
        return replaced;
    }

    /** Uploads the working copy at the path. */
    public void writeCloudFile(String path) {
        HostRecord.record("CloudSaveLifecycleListener.writeCloudFile(" + path + ")");
        File written = new File(path);
        File cloud = cloud();
        if (cloud != null && written.isFile()) copy(written, new File(cloud, written.getName()));
    }

    public void deleteCloud() {
        HostRecord.record("CloudSaveLifecycleListener.deleteCloud()");
        File cloud = cloud();
        if (cloud == null) return;
        new File(cloud, getSaveFilename()).delete();
        new File(workingFolder(), getSaveFilename()).delete();
    }

    /** Downloads the cloud's copy into the working copy, then tells the game. */
    public void readCloudFile() {
        HostRecord.record("CloudSaveLifecycleListener.readCloudFile()");
        if ("never".equals(HostRecord.answer("cloudsave.download", "true"))) return;
        final String name = getSaveFilename();
        HostClock.runLater(HostRecord.number("cloudsave.delay", 0.5), () -> {
            File cloud = cloud();
            if (cloud != null && new File(cloud, name).isFile())
                copy(new File(cloud, name), new File(workingFolder(), name));
            syncCloudCallback();
        });
    }

    public static native String getSaveFilename();

    public static native int resolveConflicts(String[] savePaths);

    public static native void syncCloudCallback();
}
