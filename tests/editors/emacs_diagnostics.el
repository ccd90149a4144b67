;;; emacs_diagnostics.el --- Opens the scenario in Emacs with eglot and the README's settings -*- lexical-binding: t -*-
;; Writes the diagnostics that flymake shows after the first check, after a line is inserted at
;; the top and after one row is cut short as if it were being typed, how many the README's list
;; then holds, and how two saves went: one with a character that cp932 lacks, one without.

(require 'cl-lib)
(require 'json)

(defvar horomine-publications 0 "Publications of diagnostics received so far.")
(defvar horomine-last-count -1 "How many diagnostics the last publication held.")

(defun horomine-count-publication (_server method &rest params)
  "Count a publication of diagnostics before eglot hands it to flymake."
  (when (eq method 'textDocument/publishDiagnostics)
    (cl-incf horomine-publications)
    (setq horomine-last-count (length (plist-get params :diagnostics)))))

(defun horomine-shown ()
  "The diagnostics flymake shows in the current buffer, in the order of their lines."
  (mapcar (lambda (d)
            (let ((lsp (alist-get 'eglot-lsp-diag (flymake-diagnostic-data d))))
              `((line . ,(line-number-at-pos (flymake-diagnostic-beg d)))
                (severity . ,(pcase (flymake-diagnostic-type d)
                               ('eglot-error "error") ('eglot-warning "warning")
                               (_ "note")))
                (code . ,(plist-get lsp :code))
                (source . ,(plist-get lsp :source))
                (message . ,(plist-get lsp :message)))))
          (sort (flymake-diagnostics)
                (lambda (a b) (< (flymake-diagnostic-beg a) (flymake-diagnostic-beg b))))))

(defun horomine-command-loop ()
  "Do what the command loop does after a command when the author then pauses.
A batch Emacs has no command loop: the hooks after a command and the idle timers, which
eglot and flymake wait on, are run here."
  (run-hooks 'post-command-hook)
  (mapc #'timer-event-handler (copy-sequence timer-idle-list)))

(defun horomine-await (before deadline)
  "Wait until a publication after BEFORE has reached flymake, at most DEADLINE seconds."
  (let ((end (+ (float-time) deadline)))
    (while (not (and (> horomine-publications before)
                     (= (length (flymake-diagnostics)) horomine-last-count)))
      (when (> (float-time) end)
        (error "No diagnostics within the deadline (publications: %d)" horomine-publications))
      (accept-process-output nil 0.02)
      (horomine-command-loop))
    (horomine-shown)))

(defun horomine-listed ()
  "How many diagnostics the README's list command shows for the current buffer.
A command that this Emacs calls obsolete is refused: its name may be gone in the next one."
  (let ((scenario (current-buffer))
        (command (intern (getenv "HOROMINE_LIST_COMMAND"))))
    (when (get command 'byte-obsolete-info)
      (error "The README names the obsolete command %s" command))
    (save-window-excursion
      (call-interactively command)
      (let ((listing (get-buffer (flymake--diagnostics-buffer-name))))
        (prog1 (with-current-buffer listing
                 (count-lines (point-min) (point-max)))
          (set-buffer scenario))))))

(defun horomine-saves ()
  "Save with the character that must be refused at the end of the first line, keep the file as
that left it, then save with the character that cp932 has in its place."
  (goto-char (point-min))
  (end-of-line)
  (insert (getenv "HOROMINE_REFUSED_TEXT"))
  (let ((refusal (condition-case refused
                     (progn (save-buffer) nil)
                   (error (error-message-string refused)))))
    (copy-file buffer-file-name (getenv "HOROMINE_REFUSED_COPY") t)
    (goto-char (point-min))
    (end-of-line)
    (delete-region (- (point) (length (getenv "HOROMINE_REFUSED_TEXT"))) (point))
    (insert (getenv "HOROMINE_KEPT_TEXT"))
    (save-buffer)
    `((refusal . ,refusal))))

(condition-case failure
    (let ((deadline (/ (string-to-number (getenv "HOROMINE_DEADLINE_MS")) 1000.0)))
      (load (getenv "HOROMINE_CONFIG") nil t)
      (advice-add 'eglot-handle-notification :before #'horomine-count-publication)
      (find-file (getenv "HOROMINE_SCENARIO"))
      (unless (eq (coding-system-base buffer-file-coding-system) 'japanese-cp932)
        (error "The scenario was opened as %s, not cp932" buffer-file-coding-system))
      (let* ((opened (horomine-await 0 deadline))
             (listed (horomine-listed))
             edited broken saved)
        (goto-char (point-min))
        (insert (getenv "HOROMINE_INSERTED_TEXT") "\n")
        (setq edited (horomine-await horomine-publications deadline))
        (goto-char (point-min))
        (forward-line (1- (string-to-number (getenv "HOROMINE_BROKEN_LINE"))))
        (delete-region (point) (line-end-position))
        (insert (getenv "HOROMINE_BROKEN_TEXT"))
        (setq broken (horomine-await horomine-publications deadline))
        (setq saved (horomine-saves))
        (let ((json-encoding-pretty-print nil))
          (with-temp-file (getenv "HOROMINE_OUTPUT")
            (setq buffer-file-coding-system 'utf-8-unix)
            (insert (json-encode `((opened . ,(vconcat opened))
                                   (edited . ,(vconcat edited))
                                   (broken . ,(vconcat broken))
                                   (listed . ,listed)
                                   (saved . ,saved))))))))
  (error (message "%s" (error-message-string failure))
         (kill-emacs 1)))
(kill-emacs 0)
