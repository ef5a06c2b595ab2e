; Movement, search, labels and line numbers.

CommandLeft:
        mov ax, [LeftOffset]
        sub ax, 20
        jge SetLeftOffset
        xor ax, ax
        jmp SetLeftOffset
CommandRight:
        mov ax, [LeftOffset]
        add ax, 20
        cmp ax, 1020
        jl SetLeftOffset
        mov ax, 1020
SetLeftOffset:
        mov [LeftOffset], ax
        jmp FullRedraw

CommandEnd:
        mov word [LeftOffset], 0
        mov ax, [LineTableCount]
        sub ax, 24
        jmp ClampAndRedraw
CommandPageUp:
        mov ax, [TopLine]
        or ax, ax
        je MainLoop
        sub ax, 23
        jmp ClampAndRedraw
CommandPageDown:
        mov ax, [TopLine]
        add ax, 23
; TopLine := ax brought into 0 .. max(0, LineTableCount - 24), then the full redraw.
ClampAndRedraw:
        or ax, ax
        jl .zero
        mov bx, [LineTableCount]
        sub bx, 24
        jl .zero
        cmp ax, bx
        jle .set
        xchg ax, bx
        jmp .set
.zero:
        xor ax, ax
.set:
        mov [TopLine], ax
        jmp FullRedraw

CommandLineDown:
        call LineDown
        jmp StatusUpdate
CommandLineUp:
        cmp word [TopLine], 0
        jle MainLoop
        call LineUp
        jmp StatusUpdate

; One line up: the text area scrolls down and the new top line is drawn.
LineUp:
        mov ax, [TopLine]
        dec ax
        js .done
        mov [TopLine], ax
        push ax
        mov ax, 0701h
        call ScrollTextArea
        pop ax
        mov cl, 1
        jmp DrawDocumentLine
.done:
        ret

; One line down, unless the last line already stands on row 23 or above.
LineDown:
        mov ax, [TopLine]
        mov bx, [LineTableCount]
        sub bx, 24
        cmp ax, bx
        jge LineUp.done
        inc ax
        mov [TopLine], ax
        add ax, 22
        push ax
        mov ax, 0601h
        call ScrollTextArea
        pop ax
        mov cl, 23
        jmp DrawDocumentLine

; F1..F10: bh = the label's name.
LabelJump:
        call FindLabel
        jnc FullRedrawFromLabel
ShowLabel:
        mov [TopLine], dx
        mov [LeftOffset], di
FullRedrawFromLabel:
        jmp FullRedraw

; The next label named bh from the view on. CF set when found: dx = its line, di = the column of
; its tilde.
FindLabel:
        mov bp, FindLabelInLine
        call PassesFromView
        jnc .done
        sub si, 3
        mov di, si
        mov ax, dx
        call LineStart
        sub di, si
        stc
.done:
        ret

CommandFind:
        mov si, FindPrompt
        mov bp, SearchField
        mov dl, 15
        call Prompt
        jc .redraw
        call SearchText
.redraw:
        jmp FullRedraw

CommandContinue:
        mov ax, [TopLine]
        inc ax
        xor cx, cx
        mov bp, FindTextInLine
        call ThreePasses
        call ShowMatch
        jmp FullRedraw

; Measures and upper-cases the search string, then searches from the view. Found: the view is
; put on the line found, at its left edge, and CF is set.
SearchText:
        mov si, SearchField + 1
.measure:
        lodsb
        or al, al
        jz .measured
        call FoldCase
        mov [si - 1], al
        jmp .measure
.measured:
        sub si, SearchField + 2
        mov [SearchLength], si
        mov bp, FindTextInLine
        call PassesFromView
ShowMatch:
        jnc .done
        mov [TopLine], dx
        mov word [LeftOffset], 0
.done:
        ret

CommandGoToLine:
        mov si, LineNumberPrompt
        mov bp, LineNumberField
        mov dl, 19
        call Prompt
        jc .redraw
        inc bp
        mov cx, 4
.space:
        cmp byte [bp], ' '
        jne .digits
        inc bp
        loop .space
        jmp .redraw                     ; four spaces
.digits:
        xor bx, bx
        cmp byte [bp], 0
        je .redraw                      ; nothing after the spaces
.digit:
        mov al, [bp]
        cmp al, ' '
        je .number
        or al, al
        je .number
        sub al, '0'
        cmp al, 9
        ja .redraw
        cbw
        xchg ax, bx
        mov dx, 10
        mul dx
        add bx, ax
        inc bp
        loop .digit
.number:
        mov ax, [LineTableCount]
        dec ax
        cmp bx, ax
        ja .redraw
        dec bx
        jns .set
        inc bx
.set:
        mov [TopLine], bx
.redraw:
        jmp FullRedraw

; Shows the zero-terminated prompt si on row 24 through the teletype, then edits the field bp
; from column dl of row 24. CF set when the entry is abandoned (Esc) or empty.
Prompt:
        push dx
        mov dx, StatusRow << 8
        call BiosSetCursor
.text:
        lodsb
        or al, al
        jz .edit
        mov ah, 0Eh
        xor bh, bh
        int 10h
        jmp .text
.edit:
        pop dx
        mov dh, 24
        call BiosSetCursor
        call FieldEditor
        cmp al, 0Dh
        jne .abandon
        cmp byte [bp + 1], 1            ; CF set when slot 0 is empty
        ret
.abandon:
        stc
        ret

FoldCase:
        cmp al, 'a'
        jb .done
        cmp al, 'z'
        ja .done
        sub al, 20h
.done:
        ret

; The three passes from the view: line TopLine from byte LeftOffset + 1, the lines below it,
; then from line 0 round to TopLine.
PassesFromView:
        mov ax, [TopLine]
        mov cx, [LeftOffset]
        inc cx
; The three passes from line ax, byte cx, with the line scanner bp (si = the text position; CF
; set when found). Returns CF set and dx = the line when found, si as the scanner left it.
ThreePasses:
        mov dx, ax
        inc ax
        cmp ax, [LineTableCount]
        jae .others                     ; the first line lies beyond the document
        dec ax
        call LineStart
        jcxz .first
.skip:
        lodsb
        cmp al, 13
        je .others
        loop .skip
.first:
        call bp
        jc .done
.others:
        mov cx, [LineTableCount]
        dec cx
        jcxz .done                      ; CF is clear
.line:
        inc dx
        mov ax, dx
        inc ax
        cmp ax, [LineTableCount]
        jb .start
        xor dx, dx
.start:
        mov ax, dx
        call LineStart
        push cx
        call bp
        pop cx
        jc .done
        loop .line
        clc
.done:
        ret

; The label named bh in the line at si. Found: CF set, si just after the name byte.
FindLabelInLine:
        lodsb
        cmp al, 13
        je .none
        cmp al, '~'
        jne FindLabelInLine
.tilde:
        lodsb
        cmp al, '~'
        je FindLabelInLine              ; an escaped tilde
        cmp al, 13
        je .none
        cmp al, '#'
        jne FindLabelInLine
        lodsb
        cmp al, 13
        je .none
        cmp al, bh
        je .found
        cmp al, '~'
        je .tilde
        jmp FindLabelInLine
.found:
        stc
        ret
.none:
        clc
        ret

; SearchField (SearchLength characters, in capitals) in the line at si, letters folded. CF set
; when found.
FindTextInLine:
        lodsb
        cmp al, 13
        je .none
        call FoldCase
        cmp al, [SearchField + 1]
        jne FindTextInLine
        mov cx, [SearchLength]
        cmp cx, 1
        jbe .found
        dec cx
        push si
        mov di, SearchField + 2
.next:
        lodsb
        cmp al, 13
        je .end
        call FoldCase
        scasb
        jne .again
        loop .next
        pop si
.found:
        stc
        ret
.again:
        pop si
        jmp FindTextInLine
.end:
        pop si
.none:
        clc
        ret
